"""Serves a folder on 127.0.0.1 as a host should serve the site: compressed (gzip) when the
browser accepts it, the files named after their content kept for good, every other one (the
page, the manifest, the worker) asked again each time: python3 scripts/web-serve.py FOLDER PORT
(0: any free port, said on the first line)."""
import functools
import gzip
import http.server
import os
import re
import sys

COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".json", ".webmanifest", ".scenario", ".txt")
HASHED = re.compile(r"\.[0-9a-f]{10}(\.[A-Za-z0-9]+)?$")  # scripts/web-names.py


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".webmanifest": "application/manifest+json"}

    def send_head(self):
        path = self.translate_path(self.path)
        gz = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (gz and os.path.isfile(path) and path.endswith(COMPRESSIBLE)):
            return super().send_head()
        packed = path + ".gz"
        if not os.path.exists(packed) or os.path.getmtime(packed) < os.path.getmtime(path):
            with open(path, "rb") as f, gzip.open(packed + ".tmp", "wb", compresslevel=6) as g:
                g.write(f.read())
            os.replace(packed + ".tmp", packed)
        f = open(packed, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(os.path.getsize(packed)))
        self.end_headers()
        return f

    def end_headers(self):
        name = self.path.split("?")[0].split("#")[0].rsplit("/", 1)[-1]
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if HASHED.search(name) else "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A page closed while it loads (a refused scenario does not wait for the game) is no fault.
        if not isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            super().handle_error(request, client_address)


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    server = Server(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    print(f"serving {folder} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()

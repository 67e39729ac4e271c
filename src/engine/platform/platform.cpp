/*
 * Vets web addresses and stands in for a browser: an address joins `opened` only after passing
 * both checks, and each refusal is logged and returns false.
 */
#include "engine/platform/platform.hpp"

#include "engine/core/log.hpp"

namespace engine {

bool isSafeWebAddress(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme || url.size() > 2048) return false;
    const size_t hostStart = url.find("://") + 3;
    if (hostStart >= url.size() || url[hostStart] == '/') return false;
    // Unsigned, so bytes of 0x80 and above pass instead of comparing as negative numbers below
    // 0x20.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>') return false;
    return true;
}

bool ScriptedPlatform::openUrl(const std::string& url) {
    if (!isSafeWebAddress(url)) {
        Log::error("Refused to open address that is not a plain http(s) URL: " + url);
        return false;
    }
    if (!browserOpens) {
        Log::error("Could not open " + url + ": no browser");
        return false;
    }
    opened.push_back(url);
    return true;
}

}  // namespace engine

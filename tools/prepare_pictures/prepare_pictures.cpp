// Rasterises every SVG under DATA/art into DATA/prepared, at each width a
// scene draws it on the canvas (its own size when no scene names it), so the
// game draws its views without rasterising anything.
// Usage: prepare_pictures DATA_DIR. Pictures already prepared from the same
// source at the same width are left alone.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/picture_raster.hpp"
#include "engine/render/prepared_picture.hpp"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using Widths = std::map<std::string, std::set<int>>;
using Groups = std::vector<std::vector<std::string>>;

bool isSvg(const nlohmann::json& j) {
    return j.is_string() && j.get_ref<const std::string&>().size() > 4 && j.get_ref<const std::string&>().ends_with(".svg");
}

/// The pictures a behaviour names, each list of them a group: pictures listed together stand in
/// for one another on the same objects (a dial's faces), so they are drawn at the same widths.
void collectGroups(const nlohmann::json& j, Groups& groups) {
    if (isSvg(j)) {
        groups.push_back({j.get<std::string>()});
    } else if (j.is_array()) {
        std::vector<std::string> listed;
        for (const auto& v : j)
            if (isSvg(v)) listed.push_back(v.get<std::string>());
            else collectGroups(v, groups);
        if (!listed.empty()) groups.push_back(std::move(listed));
    } else if (j.is_object()) {
        for (const auto& [_, value] : j.items()) collectGroups(value, groups);
    }
}

/// Every picture path named inside an object (not its children), with the object's drawn width.
/// A behaviour's pictures take that width only on an object that draws a picture itself (another
/// language's logo); on one that draws nothing (a scene's controller, a pixel square) they are
/// drawn by other objects, and go into `groups`.
void collectWidths(const nlohmann::json& j, int width, Widths& widths, Groups& groups) {
    if (j.is_object()) {
        int w = width;
        if (auto r = j.find("rect"); r != j.end() && r->is_array() && r->size() == 4 && (*r)[2].is_number())
            w = static_cast<int>(std::lround((*r)[2].get<double>()));
        const bool draws = j.contains("image");
        for (const auto& [key, value] : j.items()) {
            if (key == "behaviours") {
                collectGroups(value, groups);
                if (!draws) continue;
            }
            collectWidths(value, key == "children" ? 0 : w, widths, groups);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) collectWidths(v, width, widths, groups);
    } else if (isSvg(j) && width > 0) {
        widths[j.get<std::string>()].insert(width);
    }
}

/// Each picture of a group at every width any of them is drawn at.
void shareWidths(const Groups& groups, Widths& widths) {
    for (const auto& group : groups) {
        std::set<int> all;
        for (const auto& name : group)
            if (auto it = widths.find(name); it != widths.end()) all.insert(it->second.begin(), it->second.end());
        if (all.empty()) continue;
        for (const auto& name : group) widths[name].insert(all.begin(), all.end());
    }
}

bool writeFile(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const auto tmp = fs::path(file.string() + ".tmp");
    {
        std::ofstream f(tmp, std::ios::binary);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f) return false;
    }
    fs::rename(tmp, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: prepare_pictures DATA_DIR\n";
        return 2;
    }
    const fs::path data = argv[1];
    Widths widths;
    Groups groups;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data / "scenes", ec)) {
        if (e.path().extension() != ".json") continue;
        try {
            collectWidths(nlohmann::json::parse(readAll(e.path())), 0, widths, groups);
        } catch (const std::exception& ex) {
            std::cerr << "prepare_pictures: " << e.path().string() << ": " << ex.what() << "\n";
            return 1;
        }
    }
    shareWidths(groups, widths);
    const auto old = engine::parsePreparedIndex(readAll(engine::preparedIndexPath(data)));
    // One job per picture and width; a picture no scene names is prepared at its own size.
    struct Job {
        std::string picture;
        int width;  // 0: its own
    };
    std::vector<Job> jobs;
    for (const auto& e : fs::recursive_directory_iterator(data / "art", ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".svg") continue;
        const std::string name = fs::relative(e.path(), data).generic_string();
        if (auto it = widths.find(name); it != widths.end())
            for (int w : it->second) jobs.push_back({name, w});
        else
            jobs.push_back({name, 0});
    }

    std::map<std::string, engine::PreparedEntry> index;
    std::atomic<size_t> next{0};
    std::atomic<int> made{0}, failed{0};
    std::mutex lock;
    auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            const Job& job = jobs[i];
            const std::uint64_t hash = engine::contentHash(readAll(data / job.picture));
            int width = job.width;
            if (width == 0)
                if (auto it = old.find(job.picture); it != old.end() && it->second.sourceHash == hash) width = it->second.widths.front();
            engine::PreparedHeader header;
            // Named by the width asked for: the rasteriser may round a pixel either way.
            const bool fresh = width > 0 && engine::readPreparedHeader(readAll(engine::preparedPath(data, job.picture, width)), header) &&
                               header.sourceHash == hash;
            if (!fresh) {
                engine::Pixels px;
                std::string error;
                if (!engine::rasterisePicture(data / job.picture, job.width, px, error) ||
                    !writeFile(engine::preparedPath(data, job.picture, job.width ? job.width : px.width), engine::encodePrepared(px, hash))) {
                    std::lock_guard g(lock);
                    std::cerr << "prepare_pictures: " << job.picture << ": " << (error.empty() ? "cannot write" : error) << "\n";
                    ++failed;
                    continue;
                }
                header = {px.width, px.height, px.opaque(), hash};
                width = job.width ? job.width : px.width;
                ++made;
            }
            std::lock_guard g(lock);
            auto& entry = index[job.picture];
            entry.opaque = entry.widths.empty() ? header.opaque : entry.opaque && header.opaque;
            entry.sourceHash = hash;
            entry.widths.push_back(width);  // the width it is named and listed by
        }
    };
    const unsigned n = std::max(1U, std::min(std::thread::hardware_concurrency(), 8U));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    for (auto& [_, e] : index) std::sort(e.widths.begin(), e.widths.end());
    if (!writeFile(engine::preparedIndexPath(data), engine::formatPreparedIndex(index))) {
        std::cerr << "prepare_pictures: cannot write " << engine::preparedIndexPath(data).string() << "\n";
        return 1;
    }
    if (made > 0) std::cout << "prepared " << made << " of " << jobs.size() << " pictures\n";
    return failed > 0 ? 1 : 0;
}

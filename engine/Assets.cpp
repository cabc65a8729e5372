/*
 * Answers what the game asks about its assets, names and sizes, without decoding a pixel. Plain
 * names are looked up in tables filled from JSON manifests, which load by themselves at the first
 * query; names that start with a slash go to the PNG header of that file instead. The texture
 * cache sits on top and asks for a size once per name until it is cleared. The blank PNG writer
 * builds the whole format by hand from the byte, checksum and chunk helpers at the top, and the
 * header reader shares its signature.
 */
#include "engine/Assets.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/Journal.h"
#include "engine/Log.h"

namespace eng {

namespace {

using nlohmann::json;

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG stores integers high byte first. Each byte is widened before its shift, because a plain
// unsigned char would become a signed int and 0x80 << 24 would run into its sign bit. Bytes 00 00
// 01 02 give 258.
uint32_t readBe32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The casts keep the low eight bits of each shifted value, so 258 is appended as 00 00 01 02.
void appendBe32(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

// Built once, on the first call. Entry n is the effect of eight single-bit steps on the byte n,
// which lets crc32 take a whole byte per lookup.
const std::array<uint32_t, 256>& crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// CRC-32 as PNG chunks use it (ISO 3309 polynomial, reflected).
uint32_t crc32(const unsigned char* data, size_t n, uint32_t crc = 0) {
    const auto& table = crcTable();
    // The sum starts inverted and is inverted back at the end. Passing an earlier result as crc
    // undoes that last inversion, so a sum can go on over a second buffer.
    crc ^= 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Two running sums: a adds the bytes to 1, b adds up the values of a. The modulo after each byte
// keeps both below 65521, so neither overflows and each fits its 16-bit half. The single byte 1
// gives a = 2, b = 2 and the result 0x00020002; no bytes give 1.
uint32_t adler32(const unsigned char* data, size_t n) {
    constexpr uint32_t kMod = 65521;
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < n; ++i) {
        a = (a + data[i]) % kMod;
        b = (b + a) % kMod;
    }
    return (b << 16) | a;
}

// Puts a chunk together in memory and writes it in one call; a short write gives false. The 12
// extra bytes are length, type and checksum, four each. The type must point at four characters,
// and data may be null when n is 0.
bool writeChunk(std::FILE* f, const char* type, const unsigned char* data, size_t n) {
    std::vector<unsigned char> chunk;
    chunk.reserve(n + 12);
    appendBe32(chunk, static_cast<uint32_t>(n));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data, data + n);
    // The checksum covers type and data but not the length, so it starts four bytes in.
    appendBe32(chunk, crc32(chunk.data() + 4, n + 4));
    return std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size();
}

// A width or height: a number a float holds, not negative.
bool sizeValue(const json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return d >= 0.0 && d <= 1e9;
}

std::string manifestPath(const std::string& folder) { return folder + "/manifest.json"; }

}  // namespace

Assets& Assets::instance() {
    static Assets assets;
    return assets;
}

// A second load replaces the first one entirely, sizes read from absolute paths included. The
// loaded flag is set before any reading, so a folder without a manifest is not tried again by
// every query.
void Assets::load(const std::string& folder) {
    folder_ = folder;
    loaded_ = true;
    images_.clear();
    particles_.clear();
    fonts_.clear();
    pathCache_.clear();

    readManifest(manifestPath(folder_));
    // Each level keeps its own part of the manifest, so that levels never edit one shared file.
    std::vector<std::string> parts;
    // With an error code, a folder that is not there gives an empty walk instead of an exception,
    // so a project without parts loads quietly.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/manifest.d", ec))
        if (entry.path().extension() == ".json") parts.push_back(entry.path().string());
    // Directory order is unspecified. Sorting makes the rule that the first size wins give the
    // same result on every machine.
    std::sort(parts.begin(), parts.end());
    for (const auto& part : parts) readManifest(part);
}

// Adds one file's entries to the tables and clears nothing, so load can call it once for the main
// manifest and once per part.
void Assets::readManifest(const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        logf("assets: cannot read %s", file.c_str());
        return;
    }
    std::string text;
    char buf[8192];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);

    // Entries of the wrong shape are skipped with a line each; the rest of the manifest still counts.
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a syntax error yields a discarded value, which is not an object either,
    // so broken text and a wrong top level both end here.
    if (!doc.is_object()) {
        logf("assets: cannot read %s", file.c_str());
        return;
    }
    auto images = doc.find("images");
    if (images != doc.end() && images->is_object()) {
        for (const auto& item : images->items()) {
            const json& v = item.value();
            if (v.is_array() && v.size() == 2 && sizeValue(v[0]) && sizeValue(v[1])) {
                const Size size(v[0].get<float>(), v[1].get<float>());
                // An existing key is left alone and added is false. With 64 x 64 stored, a later
                // 32 x 32 is logged and dropped, while a repeated 64 x 64 passes in silence.
                auto [it, added] = images_.emplace(item.key(), size);
                // Two parts giving one image two sizes: the first read wins, and it is said.
                if (!added && (it->second.width != size.width || it->second.height != size.height))
                    logf("assets: %s has another size in %s", item.key().c_str(), file.c_str());
            } else {
                logf("assets: bad image entry %s", item.key().c_str());
            }
        }
    }
    // A missing key or a value that is not an array adds nothing and logs nothing; only bad
    // elements get a line. Repeated names across parts merge in the set.
    const auto readNames = [&](const char* key, std::set<std::string>& into) {
        auto list = doc.find(key);
        if (list == doc.end() || !list->is_array()) return;
        for (const auto& v : *list) {
            if (v.is_string()) {
                into.insert(v.get<std::string>());
            } else {
                logf("assets: bad %s entry %s", key,
                     v.dump(-1, ' ', false, json::error_handler_t::replace).c_str());
            }
        }
    };
    readNames("particles", particles_);
    readNames("fonts", fonts_);
}

// Joins text only: it neither starts a load nor checks that the file exists. Until a load has set
// the folder, the built-in asset folder is used.
std::string Assets::path(const std::string& file) const {
    return (folder_.empty() ? std::string(PELVARO_ASSET_DIR) : folder_) + "/" + file;
}

// An empty name gives 0 x 0 without a log line, unlike an unknown one.
Size Assets::imageSize(const std::string& name) {
    if (name.empty()) return {};
    if (!loaded_) load();
    if (name[0] == '/') {
        auto cached = pathCache_.find(name);
        if (cached != pathCache_.end()) return cached->second;
        int w = 0, h = 0;
        if (!readPngSize(name, w, h)) {
            // Not cached: the host may write the file later.
            Log::instance().missing("image", name);
            return {};
        }
        const Size size(static_cast<float>(w), static_cast<float>(h));
        // Once read, a size stands for this path until the next load, even if the file is
        // rewritten.
        pathCache_[name] = size;
        return size;
    }
    auto it = images_.find(name);
    if (it == images_.end()) {
        Log::instance().missing("image", name);
        return {};
    }
    return it->second;
}

// Asks the same tables as imageSize, but a miss is not logged and a size read from a file is not
// stored.
bool Assets::hasImage(const std::string& name) const {
    if (name.empty()) return false;
    // The only instance is the non-const singleton, so loading on a const query is safe.
    if (!loaded_) const_cast<Assets*>(this)->load();
    if (name[0] == '/') {
        if (pathCache_.count(name)) return true;
        int w = 0, h = 0;
        return readPngSize(name, w, h);
    }
    return images_.count(name) != 0;
}

bool Assets::hasParticle(const std::string& name) {
    if (name.empty()) return false;
    if (!loaded_) load();
    if (particles_.count(name)) return true;
    Log::instance().missing("particle", name);
    return false;
}

bool Assets::hasFont(const std::string& name) {
    if (name.empty()) return false;
    if (!loaded_) load();
    if (fonts_.count(name)) return true;
    Log::instance().missing("font", name);
    return false;
}

// Links are followed, and a directory does not count as a file.
bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// w and h are written only on success; on every false return the caller's values stand.
bool readPngSize(const std::string& path, int& w, int& h) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // Signature, then the IHDR chunk, which PNG requires first: length 13, type, width, height.
    unsigned char head[24];
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n != sizeof head) return false;
    for (size_t i = 0; i < sizeof kPngSignature; ++i) {
        if (head[i] != kPngSignature[i]) return false;
    }
    // In the 24 bytes the chunk length is at 8, the type at 12, the width at 16 and the height at
    // 20.
    if (readBe32(head + 8) != 13 || head[12] != 'I' || head[13] != 'H' || head[14] != 'D' ||
        head[15] != 'R') {
        return false;
    }
    const uint32_t width = readBe32(head + 16);
    const uint32_t height = readBe32(head + 20);
    // PNG allows neither zero nor more than 2^31 - 1, and that upper limit also makes the casts to
    // int lossless.
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return false;
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

// Sizes that are refused return before the file is opened, so a file already at that path stays as
// it was. All bytes are zero, which means filter type none and fully transparent pixels.
bool writeBlankPng(const std::string& path, int w, int h) {
    if (w <= 0 || h <= 0) return false;
    // RGBA, 8 bits, one filter byte per row. Kept in memory, so the size is bounded.
    const uint64_t rowBytes = 1 + 4 * static_cast<uint64_t>(w);
    // Computed in 64 bits so that large sizes cannot wrap before the limit is checked. For 2 x 3 a
    // row is 9 bytes and the whole 27.
    const uint64_t rawBytes = rowBytes * static_cast<uint64_t>(h);
    if (rawBytes > (uint64_t{1} << 30)) return false;
    const std::vector<unsigned char> raw(static_cast<size_t>(rawBytes), 0);

    // zlib stream of stored (uncompressed) deflate blocks: no compressor needed.
    std::vector<unsigned char> z;
    z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    z.push_back(0x78);
    z.push_back(0x01);
    size_t pos = 0;
    // A stored block has a 16-bit length, hence the limit of 65535. Each block opens with its
    // last-block flag, then the length and its complement, low byte first: 27 bytes give 01 1B 00
    // E4 FF.
    do {
        const size_t len = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + len == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<unsigned char>(len));
        z.push_back(static_cast<unsigned char>(len >> 8));
        z.push_back(static_cast<unsigned char>(~len));
        z.push_back(static_cast<unsigned char>(~len >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
    } while (pos < raw.size());
    // The zlib trailer sums the raw bytes, not the blocks, and is high byte first, unlike the
    // block lengths.
    appendBe32(z, adler32(raw.data(), raw.size()));

    std::vector<unsigned char> ihdr;
    appendBe32(ihdr, static_cast<uint32_t>(w));
    appendBe32(ihdr, static_cast<uint32_t>(h));
    ihdr.push_back(8);  // bit depth
    ihdr.push_back(6);  // colour type RGBA
    ihdr.push_back(0);  // compression
    ihdr.push_back(0);  // filter
    ihdr.push_back(0);  // no interlace

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(kPngSignature, 1, sizeof kPngSignature, f) == sizeof kPngSignature;
    ok = ok && writeChunk(f, "IHDR", ihdr.data(), ihdr.size());
    // Readers join consecutive IDAT chunks into one stream, so a cut may fall inside a block. The
    // limit also bounds the copy writeChunk makes.
    constexpr size_t kIdatMax = size_t{1} << 20;
    for (size_t at = 0; ok && at < z.size(); at += kIdatMax) {
        ok = writeChunk(f, "IDAT", z.data() + at, std::min(kIdatMax, z.size() - at));
    }
    ok = ok && writeChunk(f, "IEND", nullptr, 0);
    // The close comes first in the expression so that it happens after a failed write too, and its
    // own failure counts, since buffered bytes may be written only now.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

// Map entries do not move when others are added, so the pointer holds until the cache is cleared.
// A missing image is stored at 0 x 0 and not asked for again until then.
const Texture* TextureCache::addImage(const std::string& name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        it = textures_.emplace(name, Texture{name, Assets::instance().imageSize(name)}).first;
    }
    return &it->second;
}

// Pointers handed out by addImage end here, as they do in reset, which clears without a journal
// line.
void TextureCache::removeAllTextures() {
    Journal::instance().record("texture purge");
    textures_.clear();
}

void TextureCache::reset() { textures_.clear(); }

}  // namespace eng

// A tiny PNG writer for the picture tests: 8-bit RGBA, stored (uncompressed)
// deflate blocks, so a test makes the exact file it needs without a codec.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pntest {

// The colour of pixel (x, y) as 0xAARRGGBB.
using PixelFn = std::function<std::uint32_t(int x, int y)>;

// Works bit by bit with the reflected polynomial. The subtraction makes a mask of all ones when
// the low bit is set and 0 otherwise, which avoids a branch. Because the value is inverted on
// entry and on exit, a previous result can be passed as crc to continue over more data; empty data
// returns crc unchanged.
inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Builds the file in three layers: raw rows, a zlib stream around them, then the PNG chunks. Both
// sizes must be above 0, since PNG does not allow an empty image.
inline std::vector<std::uint8_t> EncodePng(int width, int height, const PixelFn& pixel) {
    std::vector<std::uint8_t> raw;
    // Each row is one filter byte plus four bytes per pixel, so a 2 by 2 image needs 2 * (1 + 8) =
    // 18 bytes.
    raw.reserve(static_cast<std::size_t>(height) * (1 + 4 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixel(x, y);
            // PNG wants red, green, blue, alpha, so the alpha in the top byte goes last:
            // 0x80FF0000 becomes FF 00 00 80.
            raw.push_back(static_cast<std::uint8_t>(c >> 16));
            raw.push_back(static_cast<std::uint8_t>(c >> 8));
            raw.push_back(static_cast<std::uint8_t>(c));
            raw.push_back(static_cast<std::uint8_t>(c >> 24));
        }
    }
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::size_t at = 0;
    do {
        // A stored block has a 16-bit length, so 70000 raw bytes become blocks of 65535 and 4465.
        const std::size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        // The lowest bit marks the final block, and the zero type bits mean stored. The length
        // follows low byte first, then its complement, which decoders check.
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 covers the raw rows, not the block headers. Reducing at each byte keeps both sums
    // below 65521, so b fits in the upper half.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    const std::uint32_t adler = (b << 16) | a;
    for (int s = 24; s >= 0; s -= 8) z.push_back(static_cast<std::uint8_t>(adler >> s));

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const auto be32 = [&](std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
    };
    // The length counts the data alone, while the CRC covers the four type letters as well.
    const auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        be32(png, static_cast<std::uint32_t>(data.size()));
        std::vector<std::uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        png.insert(png.end(), body.begin(), body.end());
        be32(png, Crc32(body.data(), body.size()));
    };
    std::vector<std::uint8_t> ihdr;
    be32(ihdr, static_cast<std::uint32_t>(width));
    be32(ihdr, static_cast<std::uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
    chunk("IHDR", ihdr);
    chunk("IDAT", z);
    chunk("IEND", {});
    return png;
}

// Replaces an existing file. True means that the full byte count was written; an empty list skips
// the write and still succeeds.
inline bool WriteFileBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL done = bytes.empty() || WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
    return done && written == bytes.size();
}

inline bool WritePng(const std::wstring& path, int width, int height, const PixelFn& pixel) {
    return WriteFileBytes(path, EncodePng(width, height, pixel));
}

inline bool WriteSolidPng(const std::wstring& path, int width, int height, std::uint32_t argb) {
    return WritePng(path, width, height, [argb](int, int) { return argb; });
}

// A fresh folder for one test program's files, under the temporary folder.
inline std::wstring ScratchFolder(const wchar_t* name) {
    wchar_t tmp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, tmp);
    // GetTempPathW ends its result with a backslash, so the name can follow directly.
    std::wstring dir = std::wstring(tmp) + name;
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir + L"\\";
}

}  // namespace pntest

#pragma once

// SHA-256 (FIPS 180-4), for the journal's chain of record hashes and for the
// fingerprints of the files the window opens.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vexa {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
public:
    Sha256();
    void add(std::string_view bytes);
    // The digest of everything added; the object is spent afterwards.
    Sha256Digest finish();

private:
    void block(const std::uint8_t* data);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t length_ = 0;
};

Sha256Digest sha256(std::string_view bytes);
// Lower-case hexadecimal, 64 characters.
std::string hexText(const Sha256Digest& digest);

// The digest of a file's bytes, in hexadecimal. Throws FileError.
std::string fileSha256(const std::string& path);

} // namespace vexa

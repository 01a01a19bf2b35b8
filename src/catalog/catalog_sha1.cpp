// SHA-1 (FIPS 180-4) over a whole buffer at once; a program file is at most a
// few kilobytes, so there is no streaming interface.
#include "catalog/catalog_sha1.h"

#include <bit>

namespace {

// Hashes the whole 64-byte blocks straight from the input, then copies what is left into a zeroed
// buffer, pads it there and sends it through the same block function. Sha1State carries the
// running hash from one block to the next, so the blocks must go in order. The five words left at
// the end become the digest, high byte first.
constexpr size_t block_bytes = 64;

struct Sha1State {
    std::array<uint32_t, 5> h = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
};

// Reads exactly 64 bytes from block, and adds its result to the state instead of replacing it.
void sha1_block(Sha1State* state, const uint8_t* block)
{
    std::array<uint32_t, 80> w;
    // Each byte is widened before the shift, so that one of 0x80 or more does not shift into the
    // sign of an int.
    for (size_t t = 0; t < 16; ++t)
        w[t] = uint32_t{block[4 * t]} << 24 | uint32_t{block[4 * t + 1]} << 16 | uint32_t{block[4 * t + 2]} << 8 |
               uint32_t{block[4 * t + 3]};
    for (size_t t = 16; t < 80; ++t)
        w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    uint32_t a = state->h[0], b = state->h[1], c = state->h[2], d = state->h[3], e = state->h[4];
    for (size_t t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        // Needs the old values of all five variables, so it is computed before they move down.
        const uint32_t next = std::rotl(a, 5) + f + e + k + w[t];
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = next;
    }
    state->h[0] += a;
    state->h[1] += b;
    state->h[2] += c;
    state->h[3] += d;
    state->h[4] += e;
}

}  // namespace

CatalogSha1 catalog_sha1(std::span<const uint8_t> bytes)
{
    Sha1State state;
    // Integer division rounds down: 150 bytes give 128 here and a rest of 22.
    const size_t whole = bytes.size() / block_bytes * block_bytes;
    for (size_t at = 0; at < whole; at += block_bytes)
        sha1_block(&state, bytes.data() + at);

    // The rest, the 0x80 marker and the length in bits fill one block, or two
    // when fewer than 9 bytes are left after the rest.
    std::array<uint8_t, 2 * block_bytes> tail{};
    const size_t rest = bytes.size() - whole;
    for (size_t i = 0; i < rest; ++i)
        tail[i] = bytes[whole + i];
    tail[rest] = 0x80;
    // A rest of 55 makes exactly 64 and fits one block; a rest of 56 makes 65 and takes two.
    const size_t tail_bytes = rest + 9 <= block_bytes ? block_bytes : 2 * block_bytes;
    const uint64_t bits = uint64_t{bytes.size()} * 8;
    // Fills the last eight bytes backwards from the lowest byte of the length, which makes it
    // big-endian.
    for (size_t i = 0; i < 8; ++i)
        tail[tail_bytes - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
    for (size_t at = 0; at < tail_bytes; at += block_bytes)
        sha1_block(&state, tail.data() + at);

    CatalogSha1 digest;
    for (size_t i = 0; i < state.h.size(); ++i)
        for (size_t j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<uint8_t>(state.h[i] >> (24 - 8 * j));
    return digest;
}

std::string catalog_sha1_hex(const CatalogSha1& digest)
{
    constexpr std::string_view digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * digest.size());
    for (const uint8_t byte : digest) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

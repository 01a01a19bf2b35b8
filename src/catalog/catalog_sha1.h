// SHA-1 of a program file: the key by which the program database knows it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

using CatalogSha1 = std::array<uint8_t, 20>;

CatalogSha1 catalog_sha1(std::span<const uint8_t> bytes);

// Forty lower-case hexadecimal digits.
std::string catalog_sha1_hex(const CatalogSha1& digest);

// The digest written as forty hexadecimal digits (either case), or nothing.
constexpr std::optional<CatalogSha1> catalog_sha1_from_hex(std::string_view hex)
{
    constexpr auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    CatalogSha1 digest{};
    if (hex.size() != 2 * digest.size())
        return std::nullopt;
    for (size_t i = 0; i < digest.size(); ++i) {
        const int high = digit(hex[2 * i]);
        const int low = digit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        digest[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return digest;
}

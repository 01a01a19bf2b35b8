// Finding a program file's entry: a binary search of the sorted table.
#include "catalog/catalog.h"

#include <algorithm>

const CatalogEntry* catalog_find(const CatalogSha1& sha1)
{
    const std::span<const CatalogEntry> entries = catalog_entries();
    const auto found = std::ranges::lower_bound(entries, sha1, {}, &CatalogEntry::sha1);
    if (found == entries.end() || found->sha1 != sha1)
        return nullptr;
    return &*found;
}

const CatalogEntry* catalog_find_program(std::span<const uint8_t> program)
{
    return catalog_find(catalog_sha1(program));
}

// The key queries.
#include "machine/machine_keys.h"

#include "machine/machine.h"

uint8_t machine_key_held(const Machine* m, uint8_t key)
{
    // Ex9E/ExA1 pass a whole register; a number past the keypad names no key.
    return key < m->keys.size() ? m->keys[key] : 0;
}

uint8_t machine_first_held_key(const Machine* m)
{
    for (size_t k = 0; k < m->keys.size(); ++k) {
        if (m->keys[k])
            return static_cast<uint8_t>(k);
    }
    return machine_no_key;
}

; The four-byte load, then a rest.
        PROFILE xo-chip
        LD I, LONG 0xBEEF
end:    JP end

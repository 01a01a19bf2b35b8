; Ends at once; the database of the tests lists it for CHIP-8X.
        LD V1, 1
        EXIT

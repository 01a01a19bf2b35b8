; Ends at once; the database of the tests lists it for MEGA-CHIP.
        LD V1, 2
        EXIT

; Ends at once; the database of the tests lists it for XO-CHIP.
        LD V1, 3
        EXIT

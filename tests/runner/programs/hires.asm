; 128x64 mode, then the exit: a 16x16 sprite (a frame with a diagonal) at
; (100, 40) and the digit 3 of the large font at (10, 10).
        HIGH
        LD V0, 100
        LD V1, 40
        LD I, box
        DRW V0, V1, 0

        LD V2, 3
        LD HF, V2
        LD V0, 10
        LD V1, 10
        DRW V0, V1, 10
        EXIT

box:    DW 0xFFFF, 0xC003, 0xA005, 0x9009, 0x8811, 0x8421, 0x8241, 0x8181
        DW 0x8181, 0x8241, 0x8421, 0x8811, 0x9009, 0xA005, 0xC003, 0xFFFF

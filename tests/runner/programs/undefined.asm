; Two defined instructions and then 5121, which is no instruction (5xy0 must
; end in 0).
        LD V0, 1
        LD V1, 2
        DW 0x5121
        EXIT

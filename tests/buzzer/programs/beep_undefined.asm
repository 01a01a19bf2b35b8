; A beep of 30 counts, and after 15 of them an undefined instruction: status 1.
        LD V0, 30
        LD ST, V0
        LD V1, 15
        LD DT, V1
wait:   LD V2, DT
        SE V2, 0
        JP wait
        DW 0x5121           ; 5xyn with n other than 0 is no instruction

; Draws a bar and then meets an undefined instruction: status 1.
        LD I, bar
        LD V0, 0
        DRW V0, V0, 1
        DW 0x5121           ; 5xyn with n other than 0 is no instruction
        EXIT

bar:    DB 0xFF

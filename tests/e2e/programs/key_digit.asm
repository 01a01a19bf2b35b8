; Waits for a key (Fx0A), shows its number at the top left, waits until it is
; released (ExA1), and starts over on a cleared screen.
        LD V1, 0
next:   LD V0, K
        CLS
        LD F, V0
        DRW V1, V1, 5
held:   SKNP V0
        JP held
        JP next

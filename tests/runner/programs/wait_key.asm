; Fx0A twice: shows the first key at (0, 0), waits until it is released, then
; shows the second key at (10, 0); then the exit. With no key coming the
; program waits at the first Fx0A for good.
        LD V0, K
        LD F, V0
        LD V2, 0
        DRW V2, V2, 5
held:   SKNP V0
        JP held
        LD V1, K
        LD F, V1
        LD V3, 10
        DRW V3, V2, 5
        EXIT

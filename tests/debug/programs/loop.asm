; A counting loop with the delay timer running: a conditional breakpoint,
; until, step N and set.
start:  LD V3, 0            ; 0x200
        LD V4, 60           ; 0x202
        LD DT, V4           ; 0x204
loop:   ADD V3, 1           ; 0x206
        LD V5, DT           ; 0x208
        SE V3, 10           ; 0x20A
        JP loop             ; 0x20C
done:   LD F, V3            ; 0x20E
        DRW V0, V0, 5       ; 0x210
        EXIT                ; 0x212

; Random dots, the delay timer and a key, for going back exactly: the
; machine, the screen, the timers and the keys.
start:  LD V6, 3            ; 0x200
        LD DT, V6           ; 0x202
loop:   RND V0, 0x3F        ; 0x204
        RND V1, 0x1F        ; 0x206
        LD I, dot           ; 0x208
        DRW V0, V1, 1       ; 0x20A
        LD V2, 5            ; 0x20C
        SKNP V2             ; 0x20E: while key 5 is held,
        ADD V3, 1           ; 0x210: count
        LD V4, DT           ; 0x212
        SE V4, 0            ; 0x214
        JP loop             ; 0x216
        ADD V7, 1           ; 0x218: another 50 ms
        LD DT, V6           ; 0x21A
        JP loop             ; 0x21C
dot:    DB 0x80

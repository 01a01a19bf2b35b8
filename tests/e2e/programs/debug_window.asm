; For vantrel --debug in a window: a bar at once; at `wait` (0x206) a loop
; that looks for key 5 (W); once W is held, a block, a loop while it stays
; held, and once it is let go a second block and a loop for ever.
start:  LD I, bar           ; 0x200
        LD V1, 0            ; 0x202
        DRW V1, V1, 1       ; 0x204: the bar at the top left
wait:   LD V0, 5            ; 0x206
        SKP V0              ; 0x208
        JP wait             ; 0x20A
        LD I, block         ; 0x20C
        LD V2, 16           ; 0x20E
        DRW V2, V1, 4       ; 0x210: a block at column 16
held:   SKNP V0             ; 0x212
        JP held             ; 0x214
        LD V2, 32           ; 0x216
        DRW V2, V1, 4       ; 0x218: another at column 32
stay:   JP stay             ; 0x21A

bar:    DB 0xFF
block:  DB 0xF0, 0xF0, 0xF0, 0xF0

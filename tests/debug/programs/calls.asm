; A main loop that calls a subroutine, which calls another, then ends:
; for bt, finish, next over a call and the profile.
main:   LD V0, 0            ; 0x200
        LD V1, 2            ; 0x202
again:  CALL draw           ; 0x204
        ADD V0, 8           ; 0x206
        SE V0, 32           ; 0x208
        JP again            ; 0x20A
        CALL count          ; 0x20C
        EXIT                ; 0x20E
draw:   LD I, block         ; 0x210
        DRW V0, V1, 4       ; 0x212
        CALL count          ; 0x214
        RET                 ; 0x216
count:  ADD V2, 1           ; 0x218
        RET                 ; 0x21A
block:  DB 0xF0, 0x90, 0x90, 0xF0

; An XO-CHIP game's frames, for 60000 instructions a second (1000 a frame):
; every frame clears both planes and draws eight 8x8 sprites on both, each
; from 16 bytes (the second plane's after the first's), moves them, and spends
; the rest of its 1000 instructions on register work, as a game does between
; its draws. A round is 16 such frames; the program ends after `rounds`
; rounds (0 stands for 256) with EXIT, having executed
;     7 + 16003 * rounds
; instructions. tools/bench-process.sh rewrites the EQU line.
rounds  EQU 0

        PROFILE xo-chip
        LD VC, rounds
        HIGH
        LD V1, 0
        LD V3, 16
        LD V4, 32
        LD V5, 48
        LD V2, 4
round:  LD VB, 16
frame:  PLANE 3
        CLS
        LD I, LONG sprite
        DRW V1, V2, 8
        DRW V3, V2, 8
        DRW V4, V2, 8
        DRW V5, V2, 8
        DRW V1, V6, 8
        DRW V3, V6, 8
        DRW V4, V6, 8
        DRW V5, V6, 8
        ADD V1, 1
        ADD V3, 2
        ADD V4, 3
        ADD V5, 5
        ADD V2, 1
        ADD V6, 3
        LD V9, 196
work:   ADD VA, 1
        XOR VD, VA
        ADD V9, 0xFF
        SE V9, 0
        JP work
        ADD VB, 0xFF
        SE VB, 0
        JP frame
        ADD VC, 0xFF
        SE VC, 0
        JP round
        EXIT

sprite: DB 0x3C, 0x7E, 0xFF, 0xFF, 0xFF, 0xFF, 0x7E, 0x3C   ; plane 1
        DB 0x00, 0x3C, 0x42, 0x5A, 0x5A, 0x42, 0x3C, 0x00   ; plane 2

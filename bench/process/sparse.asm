; A program that hardly draws, for 30000 instructions a second: register work
; in a loop of 256 rounds, then one 8x8 sprite erased and drawn one pixel
; further on (two draws per 1541 instructions, 39 a second at 30000/s).
; Ends after `rounds` of those (0 stands for 256) with EXIT, having executed
;     5 + 1541 * rounds
; instructions. tools/bench-process.sh rewrites the EQU line.
rounds  EQU 0

        LD VC, rounds
        LD V1, 20
        LD V2, 12
        LD I, block
        DRW V1, V2, 8

frame:  DRW V1, V2, 8           ; erase
        ADD V1, 1               ; move
        DRW V1, V2, 8           ; draw
work:   ADD V3, 7               ; the program's own sums
        ADD V4, V3
        XOR V5, V4
        ADD VB, 0xFF
        SE VB, 0
        JP work
        ADD VC, 0xFF
        SE VC, 0
        JP frame
        EXIT

block:  DB 0x3C, 0x7E, 0xFF, 0xFF, 0xFF, 0xFF, 0x7E, 0x3C

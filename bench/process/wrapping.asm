; Sprites across the screen's edge, for 60000 instructions a second: four 8x8
; draws in every 28 instructions, one of them across the right edge, so that
; its box wraps. Ends after `rounds` rounds of 256 such loops (0 stands for
; 256) with EXIT, having executed
;     7 + 7170 * rounds
; instructions. tools/bench-process.sh rewrites the EQU line.
rounds  EQU 0

        LD VC, rounds
        LD I, block
        LD V1, 8
        LD V2, 24
        LD V3, 40
        LD V4, 60               ; columns 60..63 and 0..3
        LD V5, 10
loop:   DRW V1, V5, 8
        ADD V6, 1
        ADD V7, V6
        XOR V8, V7
        ADD V9, 3
        OR VA, V9
        DRW V2, V5, 8
        ADD V6, 1
        ADD V7, V6
        XOR V8, V7
        ADD V9, 3
        OR VA, V9
        DRW V3, V5, 8
        ADD V6, 1
        ADD V7, V6
        XOR V8, V7
        ADD V9, 3
        OR VA, V9
        DRW V4, V5, 8
        ADD V6, 1
        ADD V7, V6
        XOR V8, V7
        ADD V9, 3
        OR VA, V9
        AND VD, V9
        ADD VB, 0xFF
        SE VB, 0
        JP loop
        ADD VC, 0xFF
        SE VC, 0
        JP loop
        EXIT

block:  DB 0x3C, 0x7E, 0xFF, 0xFF, 0xFF, 0xFF, 0x7E, 0x3C

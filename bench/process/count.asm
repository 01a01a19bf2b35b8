; Runs a known number of instructions and exits, for timing the rate from
; outside. Three nested count-down loops of rounds1, rounds2 and rounds3
; rounds (0 stands for 256) execute, EXIT included,
;     3 * rounds3 * (rounds2 * (rounds1 + 1) + 1) + 1
; instructions. tools/bench-process.sh rewrites the three EQU lines.
rounds1 EQU 132
rounds2 EQU 20
rounds3 EQU 1

        LD V3, rounds3
level3: LD V2, rounds2
level2: LD V1, rounds1
level1: ADD V1, 0xFF
        SE V1, 0
        JP level1
        ADD V2, 0xFF
        SE V2, 0
        JP level2
        ADD V3, 0xFF
        SE V3, 0
        JP level3
        EXIT

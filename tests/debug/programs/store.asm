; A store that rewrites the instruction after it, which then runs as its new
; self: a watchpoint names the instruction that wrote it.
start:  LD V0, 0x6A         ; 0x200: the new instruction, LD VA, 0x2A
        LD V1, 0x2A         ; 0x202
        LD I, patch         ; 0x204
        LD [I], V1          ; 0x206: V0 and V1 over patch
patch:  LD VB, 0x00         ; 0x208: runs as LD VA, 0x2A
        LD I, score         ; 0x20A
        LD B, VA            ; 0x20C: 42 as 0, 4, 2
        EXIT                ; 0x20E
score:  DB 0, 0, 0

; A picture that tells the platforms apart. Three numbers, each drawn as two
; hexadecimal digits on the top row:
;   V5, the byte Fx65 reads back from where Fx55 left I: 11 (I stays),
;       33 (I moved by x) or 00 (I moved past the bytes);
;   V6, 3 shifted right with 80 in Vy: 01 (in place) or 40 (Vy's);
;   V9, VF after an OR: 07, or 00 where the logic operations clear it;
; then a sprite across the right edge (cut there, or wrapped to the left)
; and a Dxy0 in 64x32 mode (nothing, 8 wide and 16 rows, or 16 by 16).
; Only CHIP-8 words, so that every profile runs it to its end, a jump to
; itself. tests/database makes copies of it for its own database.
        LD V0, 0x11
        LD V1, 0x22
        LD V2, 0x33
        LD I, scratch
        LD [I], V2
        LD V0, [I]
        LD V5, V0
        LD V6, 3
        LD V7, 0x80
        SHR V6, V7
        LD VF, 7
        LD V8, 1
        OR V8, V8
        LD V9, VF

        LD V3, 0
        LD V4, 0
        LD VB, V5
        CALL digits
        LD VB, V6
        CALL digits
        LD VB, V9
        CALL digits

        LD V3, 60
        LD V4, 10
        LD I, full
        DRW V3, V4, 4
        LD V3, 20
        LD V4, 12
        DRW V3, V4, 0
end:    JP end

; VB as two digits at V3, V4; V3 moves on past them.
digits: LD VC, VB
        SHR VC, VC
        SHR VC, VC
        SHR VC, VC
        SHR VC, VC
        LD F, VC
        DRW V3, V4, 5
        ADD V3, 5
        LD VC, 0x0F
        AND VC, VB
        LD F, VC
        DRW V3, V4, 5
        ADD V3, 7
        RET

        ALIGN 256
full:   DB 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF
        DB 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF
        DB 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF
        DB 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF
scratch: DB 0, 0, 0, 0, 0, 0

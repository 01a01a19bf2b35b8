; Register arithmetic with VF as operand and as target, and the timers.
; Settings byte 0x00.
        LD V1, 0xFF
        LD V2, 0x01
        ADD V1, V2
        LD VF, 0xFF
        ADD VF, V2
        LD V1, 5
        LD VF, 3
        SUB V1, VF
        LD VF, 5
        LD V1, 3
        SUB VF, V1
        LD VF, 5
        SUBN VF, V1
        LD VF, 0x80
        SHL VF
        SHR VF
        SHR V1, V2
        SHL V1, V2
        OR V1, V2
        AND V1, V2
        XOR V1, V2
        ADD V1, 0xFF
        RND V3, 0xFF
        RND V4, 0x00
        LD V5, 9
        LD DT, V5
        LD ST, V5
time:   LD V6, DT           ; the run counts the delay timer down
        SE V6, 0
        JP time
        EXIT
        DB 0x00, 0x00, 0x00

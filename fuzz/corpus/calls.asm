; Fifteen nested calls and their returns, a computed jump and a skip chain.
; Settings byte 0x00.
        LD V1, 0
        CALL deep
        SE V1, 15
        JP fail
        LD V0, 4
        JP V0, table        ; lands on the third entry
        JP fail
table:  JP fail
        JP fail
        JP done
        JP fail
deep:   ADD V1, 1
        SE V1, 15
        CALL deep
        RET
done:   LD V2, 7
        SE V2, 7
        JP fail
        SE V2, V1
        LD V3, V2
        SNE V3, V2
        EXIT
fail:   DW 0x0000
        DB 0x00, 0x00, 0x00

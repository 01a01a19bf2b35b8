; Ends at once with 00FD: on vantrel's machine with status 0, on the
; machines without SUPER-CHIP's words at an undefined instruction.
        CLS
        EXIT

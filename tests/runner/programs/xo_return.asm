; A return with nothing on the stack.
        RET

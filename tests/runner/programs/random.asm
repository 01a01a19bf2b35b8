; Sixteen random bytes from Cxkk into V0..VF, then the exit.
        RND V0, 0xFF
        RND V1, 0xFF
        RND V2, 0xFF
        RND V3, 0xFF
        RND V4, 0xFF
        RND V5, 0xFF
        RND V6, 0xFF
        RND V7, 0xFF
        RND V8, 0xFF
        RND V9, 0xFF
        RND VA, 0xFF
        RND VB, 0xFF
        RND VC, 0xFF
        RND VD, 0xFF
        RND VE, 0xFF
        RND VF, 0xFF
        EXIT

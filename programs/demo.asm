; The vantrel demo: something alive in both display modes.
;
; 64x32 scene (the start):
;   a ball bounces around the screen; the number at the top left counts how
;   often it hit a wall. W, A, S, D (CHIP-8 keys 5, 7, 8, 9) steer it up,
;   left, down and right. The bottom line reads "1=HI V=QUIT".
; 128x64 scene (key 1):
;   stars fall from the top while the whole picture scrolls down one pixel a
;   frame; a large three-digit number counts the frames. A and D scroll the
;   picture left and right. The hint line "1=LO A/D=SCROLL V=QUIT" drifts
;   away with the stars.
; Keys in both scenes:
;   1  switch scenes (act on the press, then wait for the release)
;   V  quit (CHIP-8 key F runs EXIT, the process ends with status 0)
;   Releasing Escape, or closing the window, quits vantrel too.
;
; Registers:
;   V0-V2  scratch: decimal digits, text glyphs
;   V3 V4  x and y of the next digit or glyph
;   V5     wall hits (64x32 scene)
;   V6 V7  ball x and y
;   V8 V9  ball step in x and y: 1 or 0xFF (minus one)
;   VA     key number being tested
;   VB     frame count (128x64 scene)
;   VC VD  scratch: the ball's next place; VD is also the text offset for draw_text
;   VE     scratch
;   VF     flag

ball_max_x  EQU 60          ; 64 - ball width
ball_max_y  EQU 28          ; 32 - ball height
key_1       EQU 0x1
key_w       EQU 0x5
key_a       EQU 0x7
key_s       EQU 0x8
key_d       EQU 0x9
key_v       EQU 0xF
frame_ticks EQU 3           ; one timer step (50 ms) per frame

start:
        LD V5, 0
        LD V6, 30
        LD V7, 12
        LD V8, 1
        LD V9, 1

; ---------------------------------------------------------------- 64x32 scene
low_scene:
        LOW
        CLS
        LD V3, 4
        LD V4, 26
        LD VD, text_low - texts
        CALL draw_text
        CALL draw_hits
        LD I, ball
        DRW V6, V7, 4

low_frame:
        LD VE, frame_ticks
        LD DT, VE

        LD VA, key_w            ; steering: each held key sets one direction
        SKNP VA
        LD V9, 0xFF
        LD VA, key_s
        SKNP VA
        LD V9, 1
        LD VA, key_a
        SKNP VA
        LD V8, 0xFF
        LD VA, key_d
        SKNP VA
        LD V8, 1

        ; The next place goes to VC, VD. A step that would leave the screen
        ; turns the ball round instead (0 - 1 wraps to 255, so one unsigned
        ; test covers both edges).
        LD VC, V6
        ADD VC, V8
        LD VE, ball_max_x
        SUB VE, VC              ; VF = 0 when VC > ball_max_x
        SE VF, 0
        JP move_y
        LD VC, V6
        LD VE, 0
        SUB VE, V8
        LD V8, VE
        CALL count_hit
move_y:
        LD VD, V7
        ADD VD, V9
        LD VE, ball_max_y
        SUB VE, VD
        SE VF, 0
        JP move_ball
        LD VD, V7
        LD VE, 0
        SUB VE, V9
        LD V9, VE
        CALL count_hit
move_ball:
        ; Erase and redraw back to back, so that the ball is hardly ever gone.
        LD I, ball
        DRW V6, V7, 4
        DRW VC, VD, 4
        LD V6, VC
        LD V7, VD

        CALL quit_key
        LD VA, key_1
        SKNP VA
        JP to_high
        CALL wait_frame
        JP low_frame

to_high:
        CALL release_1
        JP high_scene

; Erases the wall-hit count, adds one and draws it again.
count_hit:
        CALL draw_hits
        ADD V5, 1
        JP draw_hits            ; its RET returns to count_hit's caller

; Draws V5 in the small font at the top left (drawing again erases it).
draw_hits:
        LD I, digits
        LD B, V5
        LD V2, [I]
        LD V3, 1
        LD V4, 1
        LD F, V0
        DRW V3, V4, 5
        ADD V3, 5
        LD F, V1
        DRW V3, V4, 5
        ADD V3, 5
        LD F, V2
        DRW V3, V4, 5
        RET

; -------------------------------------------------------------- 128x64 scene
high_scene:
        HIGH
        CLS
        LD VB, 0
        LD V3, 8
        LD V4, 2
        LD VD, text_high - texts
        CALL draw_text
        CALL draw_frames

high_frame:
        LD VE, frame_ticks
        LD DT, VE
        CALL draw_frames        ; erase the count, so that it stays put
        SCD 1
        LD VA, key_a
        SKNP VA
        SCL
        LD VA, key_d
        SKNP VA
        SCR
        ADD VB, 1
        CALL draw_frames
        RND VC, 127             ; a new star somewhere on the top row
        LD VD, 0
        LD I, star
        DRW VC, VD, 1

        CALL quit_key
        LD VA, key_1
        SKNP VA
        JP to_low
        CALL wait_frame
        JP high_frame

to_low:
        CALL release_1
        JP low_scene

; Draws VB in the large font in the middle of the screen.
draw_frames:
        LD I, digits
        LD B, VB
        LD V2, [I]
        LD V3, 51
        LD V4, 27
        LD HF, V0
        DRW V3, V4, 10
        ADD V3, 9
        LD HF, V1
        DRW V3, V4, 10
        ADD V3, 9
        LD HF, V2
        DRW V3, V4, 10
        RET

; ---------------------------------------------------------------- shared
; Ends the program while V is held.
quit_key:
        LD VA, key_v
        SKNP VA
        EXIT
        RET

; Waits while key 1 is held, so that one press switches scenes once.
release_1:
        LD VA, key_1
        SKNP VA
        JP release_1
        RET

; Waits until the frame's delay set at its start has run out.
wait_frame:
        LD VE, DT
        SE VE, 0
        JP wait_frame
        RET

; Draws the text at texts + VD (glyph offsets ending in 0xFF) from x = V3,
; y = V4, five pixels a character.
draw_text:
        LD I, texts
        ADD I, VD
        LD V0, [I]
        SNE V0, 0xFF
        RET
        LD I, glyphs
        ADD I, V0
        DRW V3, V4, 5
        ADD V3, 5
        ADD VD, 1
        JP draw_text

; ---------------------------------------------------------------- data
ball:   DB 0b01100000
        DB 0b11110000
        DB 0b11110000
        DB 0b01100000

star:   DB 0b10000000

digits: DB 0, 0, 0              ; LD B writes the three decimal digits here

; Glyphs of 4x5 pixels for the hint lines.
glyphs:
g_1:    DB 0x20, 0x60, 0x20, 0x20, 0x70
g_eq:   DB 0x00, 0xF0, 0x00, 0xF0, 0x00
g_h:    DB 0x90, 0x90, 0xF0, 0x90, 0x90
g_i:    DB 0x70, 0x20, 0x20, 0x20, 0x70
g_v:    DB 0x90, 0x90, 0x90, 0x60, 0x60
g_q:    DB 0x60, 0x90, 0x90, 0xB0, 0x70
g_u:    DB 0x90, 0x90, 0x90, 0x90, 0xF0
g_t:    DB 0xF8, 0x20, 0x20, 0x20, 0x20
g_l:    DB 0x80, 0x80, 0x80, 0x80, 0xF0
g_o:    DB 0x60, 0x90, 0x90, 0x90, 0x60
g_a:    DB 0x60, 0x90, 0xF0, 0x90, 0x90
g_d:    DB 0xE0, 0x90, 0x90, 0x90, 0xE0
g_s:    DB 0x70, 0x80, 0x60, 0x10, 0xE0
g_c:    DB 0x70, 0x80, 0x80, 0x80, 0x70
g_r:    DB 0xE0, 0x90, 0xE0, 0xA0, 0x90
g_sl:   DB 0x10, 0x20, 0x20, 0x40, 0x80
g_sp:   DB 0x00, 0x00, 0x00, 0x00, 0x00

texts:
text_low:                       ; 1=HI V=QUIT
        DB g_1 - glyphs, g_eq - glyphs, g_h - glyphs, g_i - glyphs, g_sp - glyphs
        DB g_v - glyphs, g_eq - glyphs, g_q - glyphs, g_u - glyphs, g_i - glyphs, g_t - glyphs
        DB 0xFF
text_high:                      ; 1=LO A/D=SCROLL V=QUIT
        DB g_1 - glyphs, g_eq - glyphs, g_l - glyphs, g_o - glyphs, g_sp - glyphs
        DB g_a - glyphs, g_sl - glyphs, g_d - glyphs, g_eq - glyphs
        DB g_s - glyphs, g_c - glyphs, g_r - glyphs, g_o - glyphs, g_l - glyphs, g_l - glyphs, g_sp - glyphs
        DB g_v - glyphs, g_eq - glyphs, g_q - glyphs, g_u - glyphs, g_i - glyphs, g_t - glyphs
        DB 0xFF

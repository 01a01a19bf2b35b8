; The vantrel demo: something alive in both display modes.
;
; 64x32 scene (the start):
;   a ball bounces in a court between two lines; the number at the top left
;   counts how often it hit a wall. W, A, S, D (CHIP-8 keys 5, 7, 8, 9) steer
;   it up, left, down and right. The hints read "WASD=MOVE" at the top and
;   "1=HI V=QUIT" at the bottom, outside the court, so the ball never crosses
;   them. (W is five pixels wide, so it is drawn on its own before the rest.)
; 128x64 scene (key 1):
;   stars fall through the sky below a three-digit frame counter in the large
;   font; A and D make them drift left and right. The hint
;   "1=LO A/D=DRIFT V=QUIT" stays at the top. Each digit of the counter changes with one XOR of the
;   difference between the old glyph and the new one, so it is never shown
;   half drawn.
; Between the scenes the picture scrolls away: down when leaving 64x32, left
; when leaving 128x64.
; Keys in both scenes:
;   1  switch scenes (act on the press, then wait for the release)
;   V  quit (CHIP-8 key F runs EXIT, the process ends with status 0)
;   Releasing Escape, or closing the window, quits vantrel too.
;
; Registers, 64x32 scene:
;   V0-V2  scratch: decimal digits, text glyphs
;   V3 V4  x and y of the next digit or glyph
;   V5     wall hits
;   V6 V7  ball x and y
;   V8 V9  ball step in x and y: 1 or 0xFF (minus one)
;   VA     key number being tested
;   VC VD  scratch: the ball's next place; VD is also the text offset for draw_text
;   VE     scratch
;   VF     flag
; 128x64 scene (V5-V9 of the 64x32 scene wait in low_state meanwhile):
;   V0 V1  a star's x and y
;   V3 V4  x and y of the next digit
;   V5-V7  the counter's hundreds, tens and ones, each as ten times the digit
;          (its offset in the table of steps)
;   VB     the drift: 0, 1 or 0xFF, added to every star's x each frame
;   VC     offset of the star being moved

ball_max_x  EQU 60          ; 64 - ball width
court_top   EQU 8           ; first row inside the court (its line is just above)
court_end   EQU 24          ; the court's bottom line
ball_max_y  EQU 20          ; court_end - ball height
key_1       EQU 0x1
key_w       EQU 0x5
key_a       EQU 0x7
key_s       EQU 0x8
key_d       EQU 0x9
key_v       EQU 0xF
frame_ticks EQU 3           ; one timer step (50 ms) per frame

hint_x      EQU 11          ; "1=LO A/D=DRIFT V=QUIT", 105 pixels wide, centred
counter_x   EQU 51          ; three digits of 8 pixels, 9 apart, centred
counter_y   EQU 9
sky_top     EQU 22          ; stars fall from here to the bottom
star_count  EQU 6
sky_end     EQU 62          ; a star (three rows) would wrap to the top from here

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
        LD V3, 18
        LD V4, 1
        LD I, g_w
        DRW V3, V4, 5
        LD V3, 24
        LD VD, text_keys - texts
        CALL draw_text
        CALL draw_hits
        CALL draw_court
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

        ; The next place goes to VC, VD. A step that would leave the court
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
        LD V0, VD
        ADD V0, 0 - court_top   ; rows inside the court count from 0
        LD VE, ball_max_y - court_top
        SUB VE, V0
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
        LD I, low_state
        LD [I], V9
        LD VC, 16               ; the picture falls out of the screen, 4 rows a step
fall_away:
        SCD 4
        CALL wait_tick
        ADD VC, 0xFF
        SE VC, 0
        JP fall_away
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

; Draws the court's lines, one row above and one below the rows the ball uses.
draw_court:
        LD I, line
        LD V3, 0
court_piece:
        LD V4, court_top - 1
        DRW V3, V4, 1
        LD V4, court_end
        DRW V3, V4, 1
        ADD V3, 8
        SE V3, 64
        JP court_piece
        RET

; -------------------------------------------------------------- 128x64 scene
high_scene:
        HIGH
        CLS
        LD V3, hint_x
        LD V4, 2
        LD VD, text_high - texts
        CALL draw_text
        LD V5, 0
        LD V6, 0
        LD V7, 0
        LD V4, counter_y        ; 000
        LD V3, counter_x
        LD HF, V5
        DRW V3, V4, 10
        ADD V3, 9
        DRW V3, V4, 10
        ADD V3, 9
        DRW V3, V4, 10
        CALL place_stars

        LD I, steps_ready       ; the table of steps is worked out once, the first time
        LD V0, [I]
        SE V0, 0
        JP high_frame
        CALL make_steps
        LD V0, 1
        LD I, steps_ready
        LD [I], V0

high_frame:
        LD VE, frame_ticks
        LD DT, VE
        LD VB, 0
        LD VA, key_a
        SKNP VA
        LD VB, 0xFF
        LD VA, key_d
        SKNP VA
        LD VB, 1
        CALL move_stars
        CALL count_frame

        CALL quit_key
        LD VA, key_1
        SKNP VA
        JP to_low
        CALL wait_frame
        JP high_frame

to_low:
        CALL release_1
        LD VC, 16               ; the picture slides out to the left
slide_away:
        SCL
        SCL
        CALL wait_tick
        ADD VC, 0xFF
        SE VC, 0
        JP slide_away
        LD I, low_state
        LD V9, [I]
        JP low_scene

; Puts the stars at random columns, spread down the sky.
place_stars:
        LD VC, 0
        LD V1, sky_top
place_star:
        RND V0, 127
        LD I, star
        DRW V0, V1, 3
        LD I, stars
        ADD I, VC
        LD [I], V1
        ADD V1, 7
        ADD VC, 2
        SE VC, star_count + star_count
        JP place_star
        RET

; Moves every star one row down and VB columns across (the screen wraps them
; sideways); a star that reaches the bottom starts again at the top of the sky.
move_stars:
        LD VC, 0
move_star:
        LD I, stars
        ADD I, VC
        LD V1, [I]              ; V0 = x, V1 = y
        LD I, star
        DRW V0, V1, 3
        ADD V0, VB
        ADD V1, 1
        SNE V1, sky_end
        CALL new_star
        DRW V0, V1, 3
        LD I, stars
        ADD I, VC
        LD [I], V1
        ADD VC, 2
        SE VC, star_count + star_count
        JP move_star
        RET

new_star:
        RND V0, 127
        LD V1, sky_top
        RET

; Adds one to the counter. Each digit that changes gets one XOR with its step
; (old glyph XOR new glyph), so the screen goes from one whole number to the
; next; a digit that goes from 9 to 0 carries into the one on its left.
count_frame:
        LD V4, counter_y
        LD V3, counter_x + 18
        LD I, steps
        ADD I, V7
        DRW V3, V4, 10
        ADD V7, 10
        SE V7, 100
        RET
        LD V7, 0
        LD V3, counter_x + 9
        LD I, steps
        ADD I, V6
        DRW V3, V4, 10
        ADD V6, 10
        SE V6, 100
        RET
        LD V6, 0
        LD V3, counter_x
        LD I, steps
        ADD I, V5
        DRW V3, V4, 10
        ADD V5, 10
        SE V5, 100
        RET
        LD V5, 0
        RET

; Works out the ten steps of the large font: steps + 10 g holds glyph g XOR
; glyph g + 1 (9 steps to 0), five rows at a time, since the registers hold
; only that many rows of two glyphs.
make_steps:
        LD VC, 0                ; g
        LD VD, 0                ; 10 g
step_digit:
        LD VB, VC
        ADD VB, 1
        SNE VB, 10
        LD VB, 0                ; the digit after g
        LD VE, 0                ; the first five rows, then the last five
step_rows:
        LD HF, VB
        ADD I, VE
        LD V4, [I]
        LD V5, V0
        LD V6, V1
        LD V7, V2
        LD V8, V3
        LD V9, V4
        LD HF, VC
        ADD I, VE
        LD V4, [I]
        XOR V0, V5
        XOR V1, V6
        XOR V2, V7
        XOR V3, V8
        XOR V4, V9
        LD I, steps
        ADD I, VD
        ADD I, VE
        LD [I], V4
        ADD VE, 5
        SE VE, 10
        JP step_rows
        ADD VD, 10
        ADD VC, 1
        SE VC, 10
        JP step_digit
        LD V5, 0                ; the counter again: 000
        LD V6, 0
        LD V7, 0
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

; Waits for the next timer step: one step of a scroll between the scenes.
wait_tick:
        LD VE, 1
        LD DT, VE
        JP wait_frame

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

line:   DB 0b11111111

star:   DB 0b01000000
        DB 0b11100000
        DB 0b01000000

digits: DB 0, 0, 0              ; LD B writes the three decimal digits here

steps_ready:
        DB 0                    ; 1 once the table of steps is worked out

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
g_m:    DB 0x90, 0xF0, 0xF0, 0x90, 0x90
g_e:    DB 0xF0, 0x80, 0xE0, 0x80, 0xF0
g_r:    DB 0xE0, 0x90, 0xE0, 0xA0, 0x90
g_f:    DB 0xF0, 0x80, 0xE0, 0x80, 0x80
g_sl:   DB 0x10, 0x20, 0x20, 0x40, 0x80
g_sp:   DB 0x00, 0x00, 0x00, 0x00, 0x00
g_w:    DB 0x88, 0x88, 0xA8, 0xA8, 0x50     ; five wide: drawn apart from the texts

texts:
text_low:                       ; 1=HI V=QUIT
        DB g_1 - glyphs, g_eq - glyphs, g_h - glyphs, g_i - glyphs, g_sp - glyphs
        DB g_v - glyphs, g_eq - glyphs, g_q - glyphs, g_u - glyphs, g_i - glyphs, g_t - glyphs
        DB 0xFF
text_keys:                      ; (W)ASD=MOVE
        DB g_a - glyphs, g_s - glyphs, g_d - glyphs, g_eq - glyphs
        DB g_m - glyphs, g_o - glyphs, g_v - glyphs, g_e - glyphs
        DB 0xFF
text_high:                      ; 1=LO A/D=DRIFT V=QUIT
        DB g_1 - glyphs, g_eq - glyphs, g_l - glyphs, g_o - glyphs, g_sp - glyphs
        DB g_a - glyphs, g_sl - glyphs, g_d - glyphs, g_eq - glyphs
        DB g_d - glyphs, g_r - glyphs, g_i - glyphs, g_f - glyphs, g_t - glyphs, g_sp - glyphs
        DB g_v - glyphs, g_eq - glyphs, g_q - glyphs, g_u - glyphs, g_i - glyphs, g_t - glyphs
        DB 0xFF

; Working memory past the program's bytes.
low_state:                      ; V0-V9 while the 128x64 scene runs (V5-V9 matter)
steps       EQU low_state + 10  ; ten steps of ten rows (make_steps)
stars       EQU steps + 100     ; x and y of each star

#include "display/display_surface.h"

int display_draw_sprite(Display*, uint8_t, uint8_t, const uint8_t*, uint8_t) { return 0; }
int display_scroll_down(Display*, uint8_t) { return 0; }
int display_scroll_right(Display*) { return 0; }
int display_scroll_left(Display*) { return 0; }

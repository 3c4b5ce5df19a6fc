#pragma once
// The window's small widgets and helpers, each in a file of its own; this header gathers them
// for code written before the split. New code includes the one it needs.
#include "app/caption_glyph_button.h"
#include "app/colours.h"
#include "app/containers.h"
#include "app/fit_caption.h"
#include "app/fonts.h"
#include "app/hatch_backdrop.h"
#include "app/lazy_page.h"
#include "app/list_box.h"
#include "app/page_control.h"
#include "app/tag_and_glyph.h"
#include "app/tooltip_filter.h"

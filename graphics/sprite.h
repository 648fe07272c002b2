// Sprites: the sprite record and its list (the drawing order), the per-page dirty
// records with their cell grids, creation and release, and the keep and reset rules.
// Recomposition is in sprite_compose.h, animation in sprite_animate.h.
#pragma once
#include <stdint.h>

#include "graphics/page.h"

// Position of a new or reset sprite: off every page.
enum { SPRITE_PARKED = 100000 };

// Table sizes: frame keys, and level and scale keys (with their closing entry).
enum { SPRITE_FRAME_KEYS = 65, SPRITE_LEVEL_KEYS = 32, SPRITE_SCALE_KEYS = 32 };

// Easing flags in the high bits of a duration argument.
enum : uint32_t {
  EASE_X_ACCEL = 0x40000000u,
  EASE_X_DECEL = 0x20000000u,
  EASE_Y_ACCEL = 0x10000000u,
  EASE_Y_DECEL = 0x08000000u,
  EASE_MASK = 0x78000000u,
  EASE_DURATION_MASK = 0x84FFFFFFu,  // the duration keeps its sign bit
};

// Animation states of the move, frame, level and scale tables.
enum { ANIM_STOPPED = 0, ANIM_RUNNING = 1, ANIM_WRAPPED = 2 };
enum { MOVE_NONE = 0, MOVE_MOVING = 1, MOVE_ARRIVED = 2 };
enum { ROTATE_NONE = 0, ROTATE_TIMED = 1, ROTATE_CONTINUOUS = 2 };

struct SpriteKey {
  int32_t value;     // frame number or level
  int32_t duration;  // ms; negative: held (the animation ends on this key)
};

struct ScaleKey {
  float value;
  int32_t entry;  // duration & EASE_DURATION_MASK, easing & EASE_MASK
};

// The state of one key table while it runs (frames, levels, scales share it).
struct KeyClock {
  int32_t state;     // ANIM_*
  int32_t start;     // script ms at which the current key began
  int32_t duration;  // of the current key
  int32_t index;     // current key, -1 before the first
  int32_t count;     // keys in the table
};

struct ScaleAnim {
  int32_t state;
  float value;  // current scale, 1.0 at creation
  int32_t start, duration, index;
  float previous;
  int32_t count;
  uint32_t easing;  // of the current key
  ScaleKey keys[SPRITE_SCALE_KEYS];
};

struct SpriteRecord {
  PageRecord *source;
  int32_t clipX, clipY, clipW, clipH;
  PageRecord *dest;
  int32_t x, y;  // clip's top-left on the destination; transformed: the image centre
  int32_t autoRelease;
  int32_t initialClipX, initialClipY;
  int32_t level;  // 0 opaque .. 255 invisible (not drawn)
  int32_t group;  // handle of the priority group's sprite; a new sprite is its own group
  int32_t hide;   // drawn only while 0
  int32_t marked; // invalidated its area during the current frame

  // Timed move; start and distance in 64 bits so that no script value overflows.
  int32_t moveState;
  uint32_t moveEasing;
  int32_t moveStart, moveDuration;
  int64_t moveStartX, moveStartY, moveDistX, moveDistY;

  KeyClock frame;
  SpriteKey frameKeys[SPRITE_FRAME_KEYS];

  KeyClock levelAnim;
  int32_t previousLevel;
  SpriteKey levelKeys[SPRITE_LEVEL_KEYS];

  // Cross-fade between the current and the next frame.
  int32_t crossfade;
  int32_t crossfadeTime;
  int32_t newFrame;
  int32_t nextClipX, nextClipY;
  PageRecord *crossfadePage;  // 24-bit, with an 8-bit alpha page when the source has one

  // Transform (rotation and scale) rendering into a buffer page.
  int32_t transform;
  PageRecord *buffer;
  int32_t renderTime;  // 0: a render is due
  int32_t bufferW, bufferH, bufferX, bufferY;

  int32_t rotateState;
  float angle, startAngle, targetAngle;
  int32_t rotateStart, rotateDuration;

  ScaleAnim xScale, yScale;

  int32_t keep;
  SpriteRecord *up;    // toward the head (the top of the drawing order)
  SpriteRecord *down;  // toward the tail
  int32_t handle;      // unique serial below the page handles (0x10000000)
};

struct PageDirtyRecord {
  PageRecord *page;
  int32_t refs;  // sprites drawing on the page, + 1 for the front buffer's own reference
  int32_t dirty;
  int32_t cols, rows;
  uint8_t *cells;  // one flag per cell, row by row
  int32_t keep;
  PageDirtyRecord *prev, *next;
  // The grid's geometry, kept so that a record never reads a page released under it.
  int32_t width, height, cellW, cellH;
};

// Creation and release.
SpriteRecord *CreateSprite(PageRecord *source, int32_t clipX, int32_t clipY, int32_t clipW, int32_t clipH,
                           PageRecord *dest);
void FreeSprite(SpriteRecord *sprite);  // nothing for a kept sprite; the source page stays

// The list: head is the top of the drawing order.
SpriteRecord *FirstSprite();  // head; walk with ->down
SpriteRecord *LastSprite();   // tail; walk with ->up
SpriteRecord *SpriteFromHandle(int32_t handle);  // null when not live
int32_t IsNotSprite(int32_t handle);
int32_t IsSpriteSourcePage(const PageRecord *page);
int32_t CountSprites();
int32_t CountPageDirtyRecords();
// Whether a page is drawn with or into by any sprite but one (source, its alpha page,
// destination, transform buffer or cross-fade page), or is the front buffer.
int32_t IsPageUsedBySprites(const PageRecord *page, const SpriteRecord *except);

// Drawing order: unlink, then insert above (toward the head) or below another.
void UnlinkSprite(SpriteRecord *sprite);
void InsertSpriteAbove(SpriteRecord *sprite, SpriteRecord *other);  // null: at the head
void InsertSpriteBelow(SpriteRecord *sprite, SpriteRecord *other);  // null: at the tail

// Dirty records.
PageDirtyRecord *FirstPageDirtyRecord();
PageDirtyRecord *FindPageDirtyRecord(const PageRecord *page);
PageDirtyRecord *CreateFrontBufferDirtyRecord(int32_t count);
// set_frontbuffer's bookkeeping: the front-buffer reference moves from the old front
// buffer's record (when not kept) to the new one's, and the new page is marked dirty.
void MoveFrontBufferReference(PageRecord *oldFront, PageRecord *newFront);
void FreeUnusedDirtyRecords();  // count 0 and not kept

// Cell size from the design width; never below 1.
int32_t SpriteCellWidth();
int32_t SpriteCellHeight();

// Lifecycle.
void KeepAllSprites();
void ResetSprites();
void ReleaseSpriteAll();

// Releases a page the sprites own (transform buffer, cross-fade page) with its alpha page.
void ReleaseSpritePage(PageRecord *page, int32_t force);

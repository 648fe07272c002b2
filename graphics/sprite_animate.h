// One frame of one sprite: the timed move, the frame animation with its cross-fade,
// the level animation, and for transformed sprites rotation, x and y scale and the
// render into the transform buffer. Every change invalidates the area it affects.
#pragma once
#include <stdint.h>

#include "graphics/page.h"

struct SpriteRecord;
struct KeyClock;
struct SpriteKey;

extern const double kSpritePi;  // 3.1415926535

void UpdateSprite(SpriteRecord *sprite);
void UpdateSpriteMove(SpriteRecord *sprite);
void UpdateSpriteXModify(SpriteRecord *sprite);
void UpdateSpriteYModify(SpriteRecord *sprite);
void RenderSpriteTransform(SpriteRecord *sprite);  // the re-render step alone

// The clip origin that frame f selects: -2 the initial clip, else the f-th clip-sized
// cell of the source page, row by row (64-bit, cut to the int32 range).
void SpriteFrameOrigin(const SpriteRecord *sprite, int32_t frame, int32_t *clipX, int32_t *clipY);

// The sprite's area on its destination invalidated: transformed, the transform buffer
// (or without one the image centred on the position), else the source clip rectangle.
void InvalidateSpriteArea(SpriteRecord *sprite);

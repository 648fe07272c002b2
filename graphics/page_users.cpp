// The installed answers of the page's other holders, neutral until installed.
#include "graphics/page_users.h"

static PageUserQueries g_queries;

void SetPageUserQueries(const PageUserQueries &queries) { g_queries = queries; }

int32_t IsPageInUse(const PageRecord *page) { return page && g_queries.isPageInUse ? g_queries.isPageInUse(page) : 0; }

PageRecord *SpriteSourcePage(int32_t handle) {
  return g_queries.spriteSourcePage ? g_queries.spriteSourcePage(handle) : nullptr;
}

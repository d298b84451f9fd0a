/*
 * Builds the scrolling song lists of the home tabs. One template function assembles the view, its
 * content, the recycling list and the data source, and connects them by pointer. The home variant
 * then adds its two extra kinds of cell. Both are returned inactive, and the caller has to
 * activate them once they are configured.
 */
#include "screens/menu/SongListTemplate.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIFactory.h"
#include "screens/menu/ReactScrollerMove.h"
#include "screens/songlist/HomeScrollView.h"
#include "screens/songlist/ItemSongLayout.h"
#include "screens/songlist/ItemWatchAds.h"
#include "screens/songlist/SonglistScrollView.h"

namespace game {
namespace {

template <class List>
List* BuildList(engine::Transform* parent, float top, float bottom) {
  engine::RectTransform* view = engine::UIFactory::CreateRect("List", parent);
  // Stays inactive while the parts are added and connected; TabController::AddTab switches it on
  // after the location is set.
  view->gameObject()->SetActive(false);
  view->Stretch(0.0f, bottom, 0.0f, top);
  // A touch on the gaps between cells still drags the list.
  view->gameObject()->AddComponent<engine::Image>()->color = engine::Color::White().WithAlpha(0.0f);
  view->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
  engine::RectTransform* content = engine::UIFactory::CreateRect("Content", view->gameObject());
  auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
  // The content rect is a child of the masked view, so cells that scroll past its edges are
  // clipped.
  scroll->content = content;
  auto* recycling = view->gameObject()->AddComponent<engine::RecyclingListView>();
  recycling->paddingTop = 10.0f;
  recycling->paddingBottom = 30.0f;
  auto* list = view->gameObject()->template AddComponent<List>();
  list->scroller = recycling;
  list->scrollRect = scroll;
  list->rectTransform = view;
  list->canvasGroup = view->gameObject()->template AddComponent<engine::CanvasGroup>();
  // The list gets a function instead of a finished cell, so it can build cells under the parent it
  // chooses.
  list->cellTemplate = [](engine::Transform* cellParent) { return ItemSongLayout::Build(cellParent); };
  // Setting the scroll area here spares Start the component lookup.
  view->gameObject()->AddComponent<ReactScrollerMove>()->_scrollRect = scroll;
  return list;
}

}  // namespace

SonglistScrollView* SongListTemplate::Build(engine::Transform* parent, float top, float bottom) {
  return BuildList<SonglistScrollView>(parent, top, bottom);
}

HomeScrollView* SongListTemplate::BuildHome(engine::Transform* parent, float top, float bottom) {
  HomeScrollView* home = BuildList<HomeScrollView>(parent, top, bottom);
  // Set while the list is still inactive, so both builders are in place before it is first shown.
  home->adCellTemplate = [](engine::Transform* cellParent) { return ItemWatchAds::Build(cellParent); };
  home->lastPlayedCellTemplate = [](engine::Transform* cellParent) {
    return HomeScrollView::BuildLastPlayedCell(cellParent);
  };
  return home;
}

}  // namespace game

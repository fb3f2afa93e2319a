// The screens of the menu scene built in code: the loading overlay on the run's root, a
// start panel and the settings panel. The full main menu replaces the start panel later.
#pragma once

namespace qb {
class GameObject;
class Runtime;
}  // namespace qb

namespace content {

/// Gives the run root's "LoadingPop" child its full-screen look (a canvas over everything).
void BuildLoadingOverlay(qb::GameObject& loadingPop);
/// Builds the menu canvas: sky, title, the worn dog, Play and Settings, and the settings
/// panel (hidden) with its UISetting.
void BuildMenuScreens(qb::Runtime& rt);

}  // namespace content

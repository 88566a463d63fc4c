/*
 * Defines the progress-bar and status-text slots; each starts empty.
 */
#include "link/LinkOwner.h"

std::atomic<std::shared_ptr<ILinkProgressBar>> g_pProgressBar;
std::atomic<std::shared_ptr<ILinkProgressBar>> g_pUpgradeProgress;
std::atomic<std::shared_ptr<ILinkStatusText>> g_pUpgradeStatus;

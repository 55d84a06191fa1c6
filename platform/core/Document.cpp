/*
 * Each view is added once, in call order; null is ignored, and removing an unknown view changes
 * nothing.
 */
#include "platform/core/Document.h"

#include <algorithm>

void CDocument::AddView(CMessageTarget* view) {
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CDocument::RemoveView(CMessageTarget* view) {
    std::erase(m_views, view);
}

#pragma once

// A document: the data its views show. The views register themselves while they exist, so that the shell
// can find a view of a given kind through the document, in the order the views were made.

#include "platform/core/MessageTarget.h"

#include <vector>

class CDocument : public CMessageTarget {
public:
    void AddView(CMessageTarget* view);
    void RemoveView(CMessageTarget* view);
    const std::vector<CMessageTarget*>& GetViews() const { return m_views; }

private:
    std::vector<CMessageTarget*> m_views;
};

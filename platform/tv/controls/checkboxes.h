// SPDX-License-Identifier: MIT
// TCheckBoxes: a cluster whose items each turn their own bit of Value on
// and off ("[X]" when set). Only the first 16 items have a bit; pressing a
// later one does nothing.
#pragma once
#include "platform/tv/controls/cluster.h"

class TCheckBoxes : public TCluster {
public:
    using TCluster::TCluster;

    bool Mark(int item) override;
    void Press(int item) override;
    std::string_view Icon() const override { return " [ ] "; }
    char MarkChar() const override { return 'X'; }
};

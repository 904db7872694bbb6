#pragma once

namespace wp {

// Where the game screen reports both best scores when the player leaves it.
class BestScoreReports {
  public:
    virtual void PostScore() = 0;
    virtual void PostScoreTime() = 0;
    // The day's ranked daily score, when one waits to be taken.
    virtual void PostDailyScore() = 0;

  protected:
    ~BestScoreReports() = default;
};

}  // namespace wp

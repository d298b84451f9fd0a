#!/usr/bin/env python3
"""Input scripts for the headless end-to-end runs: python3 inputs.py SCENARIO OUT.json [WxH]

Screen points are window pixels of the 540 x 960 headless screen: the four lanes are 135 px wide,
the music line is at y 720 (a start tile or a missed tile waits there with its middle on it)."""
import json
import math
import sys

LANES = [67, 202, 337, 472]
LINE_Y, TOP_Y = 720, 100


class Script:
    def __init__(self):
        self.events = []

    def click(self, t, path):
        self.events.append({"t": t, "type": "click", "path": path})

    def key(self, t, name):
        self.events.append({"t": t, "type": "key", "key": name, "down": True})
        self.events.append({"t": t + 0.03, "type": "key", "key": name, "down": False})

    def text(self, t, typed):
        self.events.append({"t": t, "type": "text", "text": typed})

    def tap(self, t, x, y, pointer=1):
        self.events.append({"t": t, "type": "down", "pointer": pointer, "x": x, "y": y})
        self.events.append({"t": t + 0.03, "type": "up", "pointer": pointer, "x": x, "y": y})

    def press_all_lanes(self, t, y, first_pointer):
        for i, x in enumerate(LANES):
            self.events.append({"t": t, "type": "down", "pointer": first_pointer + i, "x": x, "y": y})
        for i, x in enumerate(LANES):
            self.events.append({"t": t + 0.05, "type": "up", "pointer": first_pointer + i, "x": x, "y": y})

    def start(self, t):
        """The start tile is in lane 1 or 3; a press on the other lane before the run starts does nothing."""
        self.tap(t, LANES[1], LINE_Y)
        self.tap(t + 0.1, LANES[3], LINE_Y)

    def empty_lane_miss(self, t):
        """Four lanes at once near the top: a row holds at most two tiles, so a lane there is empty."""
        self.press_all_lanes(t, TOP_Y, 10)

    def resume(self, t):
        """One press of all four lanes on the music line: the waiting tile takes it, the empty lanes
        do nothing while the game is Ready."""
        self.press_all_lanes(t, LINE_Y, 20)


def new_player():
    s = Script()
    s.start(1.5)                                # the tutorial song; autoplay taps its tiles
    s.click(112.0, "Result/Buttons/Home")       # its one lap ends at about 100 s
    return s


def continue_and_result():
    s = Script()
    s.click(1.0, "Songlist/Lists/hot/Content/Song49/Card/Unlock/Play")
    s.start(3.0)
    s.empty_lane_miss(8.0)
    s.click(10.5, "ContinueCanvas/Card/Diamond")   # 2 diamonds
    s.resume(11.0)
    s.empty_lane_miss(15.0)
    s.click(17.0, "ContinueCanvas/Card/Diamond")   # 4 diamonds
    s.resume(17.5)
    s.empty_lane_miss(21.0)                        # 6 diamonds: more than the 4 left
    s.click(25.0, "ContinueCanvas/Skip")           # shown once the ring is below half
    s.click(28.0, "Result/Buttons/Replay")
    s.start(30.0)
    s.empty_lane_miss(50.0)                        # a free revive: the ring over the missed tile
    s.resume(51.0)                                 # tapping that tile uses it
    s.empty_lane_miss(56.0)
    s.click(60.0, "ContinueCanvas/Skip")
    s.click(64.0, "Result/Buttons/Next")
    return s


def menu_tour():
    s = Script()
    s.click(1.0, "Menu/Bottom/Instruments")    # the instruments screen, with the menu layer over it
    s.click(1.5, "Menu/Top/Challenge")         # no bottom bar there
    s.click(2.0, "Challenge/Home")
    return s


def shop():
    s = Script()
    s.click(1.0, "Songlist/Lists/hot/Content/Song93/Card/Lock/Buy")      # 100 of 110 diamonds
    s.click(2.0, "Songlist/Tabs/piano")
    s.click(3.0, "Songlist/Lists/piano/Content/Song26/Card/Lock/Buy")    # 50 of the 10 left: refused
    s.click(4.0, "Songlist/Tabs/NewSongs")                               # the songs not played yet
    s.click(5.0, "Popups/SongList/Panel/List/Content/Song49/Card/Unlock/Play")
    return s


def first_miss():
    s = Script()
    s.click(1.0, "Songlist/Lists/hot/Content/Song49/Card/Unlock/Play")
    s.start(3.0)
    s.empty_lane_miss(8.0)
    return s


def backing_track():
    s = Script()
    s.click(1.0, "Songlist/Lists/hot/Content/Song148/Card/Unlock/Play")   # Canon in D, with its track
    s.start(3.0)                                   # loads still running then must not move the start
    s.empty_lane_miss(14.0)
    return s


def pause_and_quit():
    s = Script()
    s.click(1.0, "Songlist/Lists/hot/Content/Song49/Card/Unlock/Play")
    s.start(3.0)
    s.key(5.0, "escape")                            # pause
    s.click(6.0, "PauseCanvas/Card/Panel/Resume")   # 3-2-1, then on
    s.click(9.0, "Canvas/Pause")
    s.key(10.0, "escape")                           # the back key resumes a paused run
    s.key(13.0, "escape")
    s.click(14.0, "PauseCanvas/Card/Panel/Restart")
    s.start(16.5)
    s.key(18.0, "escape")
    s.click(19.0, "PauseCanvas/Card/Panel/Home")
    s.key(21.0, "escape")                           # home: "quit?"
    s.key(22.0, "escape")                           # closes the question
    s.key(23.0, "escape")
    s.click(24.0, "Popups/Confirm/Panel/Confirm")   # quits
    return s


def back_from_continue_and_result():
    s = first_miss()
    s.key(10.5, "escape")                           # the continue screen's "No, thanks"
    s.key(14.0, "escape")                           # the result screen's Home
    return s


def discover_search():
    """A genre's songs and back, then a search typed into the field, mended, and its first song played."""
    s = Script()
    s.click(1.0, "Menu/Bottom/Discover")
    s.click(2.0, "Discover/Topics/View/Content/Genres/Cards/Genre holiday")
    s.click(3.0, "Discover/Full1/Back")
    s.click(4.0, "Discover/SearchBar/Field")
    s.text(4.5, "bz")
    s.key(5.0, "backspace")                         # "b"
    s.text(5.5, "e")                                # "be": Beethoven, Pachelbel, Gruber; then the songs
    s.click(6.5, "Discover/Results/List/Content/Song154/Card/Unlock/Play")   # Jingle Bells, the first song
    return s


def picture_run(width=540, height=960):
    """The same run in any window: the playfield is at most 9:16 and centred, the music line a
    quarter of the height above the bottom. Four taps at once on the line start the run (only the
    start tile's lane reacts); four lane keys at once later miss (a row has at most two tiles)."""
    s = Script()
    field = min(width, height * 9 / 16)
    lanes = [(width - field) / 2 + field * (i + 0.5) / 4 for i in range(4)]
    s.click(1.0, "Songlist/Lists/hot/Content/Song49/Card/Unlock/Play")
    for i, x in enumerate(lanes):
        s.tap(3.0, round(x), round(height * 0.75), pointer=10 + i)
    for key in "dfjk":
        s.key(8.0, key)
    s.key(10.5, "escape")                           # "No, thanks": the result screen
    return s


def calibration(audio_late_ms=30, visual_late_ms=60):
    """Home, the settings popup, "Calibrate timing", Start; then both passes tapped late by the
    given milliseconds. Headless frames are 1/60 s and every beat falls on a frame (the start is
    one, beats are 36 frames apart, the lead-in 72), so each tap lands on the first frame at or
    after its moment: 30 ms late is taken as two frames (33 ms), 60 ms as four (67 ms)."""
    s = Script()
    frame = 1 / 60
    on_frame = lambda t: math.ceil(t / frame - 1e-6) * frame
    s.click(1.0, "Menu/Top/Settings")
    s.click(2.0, "Popups/Setting/Panel/Calibrate")
    start = on_frame(3.005)                     # mid-frame, so the click lands on one frame for sure
    s.click(3.005, "Calibration/Buttons/Start")
    for late in (audio_late_ms, visual_late_ms):
        first_beat = start + 1.2                # two beats' lead-in at 100 BPM
        for k in range(16):
            at = first_beat + 0.6 * k + late / 1000
            s.click(at, "Calibration/TapArea")
        start = on_frame(at)                    # the 16th tap begins the next pass
    s.click(start + 1.0, "Calibration/Buttons/Back")
    return s


SCENARIOS = {"new_player": new_player, "continue_and_result": continue_and_result, "shop": shop,
             "first_miss": first_miss, "menu_tour": menu_tour, "backing_track": backing_track,
             "pause_and_quit": pause_and_quit, "back_from_continue_and_result": back_from_continue_and_result,
             "picture_run": picture_run, "discover_search": discover_search, "calibration": calibration}

if __name__ == "__main__":
    scenario, out = sys.argv[1], sys.argv[2]
    size = [int(v) for v in sys.argv[3].split("x")] if len(sys.argv) > 3 else []  # WIDTHxHEIGHT
    with open(out, "w") as f:
        json.dump(SCENARIOS[scenario](*size).events, f, indent=1)

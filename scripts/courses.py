"""The shipped courses, easiest first: landscape (seed, height curve, tunables), colours and
route. Read by make_courses.py.

Landscape colours: for each vegetation class 0 to 7, the colours of light levels 0, 4 and 7
(level 4 is flat ground, higher levels face the light, lower ones face away or lie in
shadow); the levels between are interpolated.

Route: one waypoint per gate, in the order they are flown, in world units (X grows to the
east, Y to the south; the gliders start at the origin flying north, toward -Y). "clear" is
the height of the opening's lower edge above the highest ground under the gate, "z" a
lowest height for the gate's centre; "heading" overrides the direction through the gate;
"fit": r lets the gate move up to r units and turn a little to where the ground under its
opening is lowest (a valley floor, a pass, the middle of a canyon).

Scenery: other shapes of the library, standing "above" units over the ground.
"""

MEADOW = {
    "name": "MEADOW",
    "title": "Green Meadows",
    "seed": 9,
    "trn": {
        "light": 6, "shadow": 1,
        "maxsteep": [0, 16, 10, 12, 100, 100, 100, 100],
        "steepveg": [0, 4, 4, 4, 5, 6, 5, 6],
        "points": [(100, 60), (200, 72), (400, 140), (600, 260), (800, 420), (1023, 520)],
    },
    "palette": [
        [(20, 60, 120), (40, 95, 165), (60, 125, 195)],     # 0 ponds
        [(30, 75, 20), (80, 150, 45), (125, 205, 75)],      # 1 meadow
        [(55, 85, 20), (125, 170, 60), (175, 215, 95)],     # 2 pasture
        [(85, 80, 25), (170, 160, 80), (220, 205, 115)],    # 3 ripe fields
        [(10, 45, 15), (35, 95, 35), (65, 135, 55)],        # 4 woods
        [(60, 55, 40), (120, 110, 85), (160, 150, 120)],    # 5 bare earth
        [(60, 60, 60), (125, 125, 125), (170, 170, 170)],   # 6 stone
        [(150, 150, 160), (215, 215, 225), (255, 255, 255)],  # 7 snow
    ],
    "route": [
        {"x": 0, "y": -60, "clear": 3},
        {"x": 40, "y": -130, "clear": 3},
        {"x": 110, "y": -95, "clear": 5},
        {"x": 150, "y": -10, "clear": 3},
        {"x": 130, "y": 70, "clear": 3},
        {"x": 50, "y": 110, "clear": 3},
        {"x": -8, "y": 90, "clear": 3},
        {"x": -60, "y": 0, "clear": 3},
    ],
    "scenery": [
        {"shape": "balloon", "x": 30, "y": -25, "above": 26},
        {"shape": "balloon", "x": 115, "y": 35, "above": 32},
        {"shape": "balloon", "x": -25, "y": 125, "above": 22},
        {"shape": "tower", "x": -60, "y": -60, "above": 0},
    ],
}

ISLANDS = {
    "name": "ISLANDS",
    "title": "Island Hopping",
    "seed": 12,
    "trn": {
        "light": 7, "shadow": 1,
        "maxsteep": [0, 40, 100, 70, 70, 50, 70, 100],
        "steepveg": [0, 3, 4, 5, 6, 6, 5, 6],
        "points": [(515, 20), (527, 40), (555, 110), (635, 260), (735, 420), (1023, 760)],
    },
    "palette": [
        [(10, 50, 110), (25, 80, 145), (40, 110, 175)],     # 0 sea
        [(150, 135, 85), (215, 200, 135), (250, 235, 170)],  # 1 beach
        [(35, 90, 25), (85, 160, 55), (130, 210, 80)],      # 2 grass
        [(10, 55, 20), (35, 105, 40), (55, 140, 55)],       # 3 jungle
        [(40, 60, 25), (90, 115, 50), (120, 150, 70)],      # 4 scrub
        [(70, 60, 50), (135, 120, 100), (175, 160, 140)],   # 5 rock
        [(60, 60, 66), (135, 135, 145), (185, 185, 195)],   # 6 cliffs
        [(150, 160, 180), (220, 225, 235), (255, 255, 255)],  # 7 summit
    ],
    "route": [
        {"x": -5, "y": -40},
        {"x": 40, "y": -100, "fit": 6},
        {"x": 105, "y": -100},
        {"x": 150, "y": -40, "fit": 6},
        {"x": 95, "y": 10, "fit": 10},
        {"x": 60, "y": 85, "fit": 6},
        {"x": -10, "y": 40},
        {"x": -120, "y": 10},
        {"x": -120, "y": -85, "fit": 6},
        {"x": -40, "y": -70, "fit": 6},
    ],
    "scenery": [
        {"shape": "tower", "x": 228, "y": 18, "above": 0},
        {"shape": "tower", "x": -205, "y": -5, "above": 0},
        {"shape": "tower", "x": 72, "y": -118, "above": 0},
        {"shape": "balloon", "x": 40, "y": 20, "above": 45},
    ],
}

DESERT = {
    "name": "DESERT",
    "title": "Desert Mesas",
    "seed": 11,
    "trn": {
        "light": 12, "shadow": 2,
        "maxsteep": [0, 8, 8, 8, 8, 8, 100, 100],
        "steepveg": [0, 6, 6, 6, 6, 6, 6, 6],
        "points": [(0, 30), (450, 50), (640, 60), (665, 310), (800, 345), (830, 350),
                   (850, 600), (1023, 640)],
    },
    "palette": [
        [(40, 110, 90), (60, 140, 115), (80, 170, 140)],    # 0 oasis
        [(150, 110, 55), (220, 180, 110), (250, 215, 140)],  # 1 sand
        [(160, 105, 50), (215, 160, 95), (245, 190, 115)],  # 2 scree
        [(120, 60, 30), (185, 110, 60), (225, 140, 80)],    # 3 mesa top
        [(140, 80, 40), (200, 135, 80), (235, 165, 100)],   # 4 scree
        [(100, 45, 25), (160, 80, 45), (200, 100, 60)],     # 5 butte top
        [(80, 40, 25), (135, 70, 42), (170, 85, 50)],       # 6 cliff
        [(130, 70, 40), (195, 120, 70), (230, 150, 90)],    # 7 high rock
    ],
    "route": [
        {"x": 0, "y": -45, "fit": 6},
        {"x": 0, "y": -150},
        {"x": 128, "y": -150, "fit": 6},
        {"x": 200, "y": -60, "fit": 6},
        {"x": 130, "y": 10, "fit": 6},
        {"x": 60, "y": 100, "fit": 6},
        {"x": -10, "y": 140, "fit": 6},
        {"x": -128, "y": 118, "fit": 6},
        {"x": -200, "y": 40, "fit": 6},
        {"x": -150, "y": -40, "fit": 6},
        {"x": -60, "y": -20, "fit": 6},
    ],
    "scenery": [
        {"shape": "balloon", "x": -120, "y": 100, "above": 16},
        {"shape": "pylon", "x": 90, "y": -130, "above": 0},
        {"shape": "pylon", "x": 165, "y": -150, "above": 0},
        {"shape": "pylon", "x": -228, "y": 58, "above": 0},
    ],
}

CANYON = {
    "name": "CANYON",
    "title": "Red River Canyon",
    "seed": 3,
    "trn": {
        "light": 8, "shadow": 3,
        "maxsteep": [0, 100, 10, 10, 60, 10, 100, 100],
        "steepveg": [0, 6, 6, 6, 5, 6, 6, 6],
        # A narrow band of raw heights around 505 (the origin's) becomes the canyon
        # floor with its river; everything else is high plateau.
        "points": [(0, 40), (90, 560), (390, 640), (436, 110), (460, 55), (494, 40),
                   (516, 40), (550, 55), (574, 110), (620, 650), (1023, 720)],
    },
    "palette": [
        [(30, 70, 90), (50, 110, 130), (70, 140, 160)],     # 0 river
        [(150, 120, 80), (205, 175, 130), (240, 210, 160)],  # 1 sand banks
        [(120, 70, 40), (180, 120, 80), (220, 150, 100)],   # 2 scree
        [(110, 55, 30), (170, 95, 60), (210, 120, 75)],     # 3 ledges
        [(85, 95, 40), (135, 145, 70), (170, 175, 90)],     # 4 sage
        [(95, 45, 25), (155, 80, 48), (190, 100, 60)],      # 5 plateau
        [(70, 35, 25), (125, 65, 42), (160, 80, 50)],       # 6 walls
        [(120, 100, 80), (180, 160, 135), (220, 200, 170)],  # 7 pale rock
    ],
    "route": [
        {"x": 8, "y": -30, "fit": 4},
        {"x": 36, "y": -26, "fit": 6},
        {"x": 88, "y": -20, "fit": 10},
        {"x": 130, "y": -24, "fit": 10},
        {"x": 175, "y": -36, "fit": 10},
        {"x": 210, "y": -30, "fit": 10},
        {"x": 245, "y": -5, "fit": 10},
        {"x": 290, "y": 35, "fit": 10},
        {"x": 340, "y": 42, "fit": 10},
        {"x": 390, "y": 40, "fit": 10},
        {"x": 440, "y": 32, "fit": 10},
        {"x": 475, "y": 8, "fit": 10},
        {"x": 505, "y": -5, "fit": 10},
    ],
    "scenery": [
        {"shape": "pylon", "x": 240, "y": -40, "above": 0},
        {"shape": "pylon", "x": 330, "y": 20, "above": 0},
        {"shape": "pylon", "x": 100, "y": -40, "above": 0},
        {"shape": "balloon", "x": 420, "y": 80, "above": 10},
    ],
}

FJORDS = {
    "name": "FJORDS",
    "title": "Frozen Fjords",
    "seed": 8,
    "trn": {
        "light": 7, "shadow": 2,
        "maxsteep": [0, 100, 40, 40, 25, 25, 100, 100],
        "steepveg": [0, 6, 6, 6, 6, 6, 6, 6],
        # As in the canyon, a band of raw heights around the origin's goes down, here
        # to the sea, between snowfields.
        "points": [(0, 30), (60, 480), (315, 560), (395, 240), (430, 90), (460, 30),
                   (550, 30), (580, 90), (615, 240), (695, 580), (1023, 700)],
    },
    "palette": [
        [(10, 35, 70), (20, 60, 105), (35, 85, 130)],       # 0 sea
        [(60, 65, 60), (105, 110, 100), (140, 145, 135)],   # 1 shore rock
        [(70, 80, 75), (125, 135, 125), (165, 175, 165)],   # 2 moss
        [(90, 100, 110), (160, 170, 180), (200, 210, 220)],  # 3 old snow
        [(130, 145, 170), (205, 215, 230), (245, 250, 255)],  # 4 snowfield
        [(140, 155, 180), (215, 225, 240), (255, 255, 255)],  # 5 fresh snow
        [(40, 45, 55), (85, 90, 105), (125, 130, 145)],     # 6 cliffs
        [(150, 165, 190), (220, 230, 245), (255, 255, 255)],  # 7 ice
    ],
    "route": [
        {"x": 6, "y": -22, "fit": 4},
        {"x": 35, "y": -40, "fit": 8},
        {"x": 90, "y": -95, "fit": 8},
        {"x": 112, "y": -160, "fit": 8},
        {"x": 190, "y": -60, "fit": 8},
        {"x": 110, "y": -5, "fit": 8},
        {"x": 90, "y": 70, "fit": 8},
        {"x": 100, "y": 140, "fit": 8},
        {"x": 30, "y": 165},
        {"x": -50, "y": 150, "fit": 8},
        {"x": -30, "y": 60, "fit": 8},
        {"x": -40, "y": -20, "fit": 8},
    ],
    "scenery": [
        {"shape": "tower", "x": 58, "y": -18, "above": 0},
        {"shape": "tower", "x": -62, "y": -45, "above": 0},
        {"shape": "tower", "x": 150, "y": -125, "above": 0},
        {"shape": "balloon", "x": -110, "y": 80, "above": 14},
    ],
}

ALPS = {
    "name": "ALPS",
    "title": "Alpine Passes",
    "seed": 17,
    "trn": {
        "light": 6, "shadow": 2,
        "maxsteep": [0, 60, 60, 80, 70, 60, 200, 40],
        "steepveg": [0, 3, 3, 5, 5, 6, 6, 6],
        "points": [(60, 30), (120, 32), (180, 40), (240, 54), (300, 76), (360, 105),
                   (421, 143), (481, 188), (541, 243), (601, 306), (661, 378), (722, 459),
                   (782, 550), (842, 650), (902, 760), (962, 880), (1023, 1010)],
    },
    "palette": [
        [(15, 55, 95), (35, 95, 135), (60, 130, 170)],      # 0 tarns
        [(35, 80, 20), (90, 160, 55), (135, 205, 80)],      # 1 valley meadow
        [(30, 70, 20), (75, 135, 45), (110, 175, 60)],      # 2 pasture
        [(8, 35, 12), (25, 75, 30), (45, 110, 45)],         # 3 pine forest
        [(30, 45, 15), (75, 95, 40), (110, 135, 60)],       # 4 alpine grass
        [(60, 50, 40), (125, 110, 90), (170, 150, 125)],    # 5 scree
        [(55, 55, 62), (125, 125, 135), (180, 180, 190)],   # 6 rock
        [(140, 150, 175), (225, 230, 240), (255, 255, 255)],  # 7 snow
    ],
    "route": [
        {"x": 0, "y": -60, "fit": 8},
        {"x": -15, "y": -140, "fit": 8},
        {"x": -60, "y": -200, "fit": 8},
        {"x": -150, "y": -190, "fit": 8},
        {"x": -195, "y": -120, "fit": 8},
        {"x": -215, "y": -30, "fit": 8},
        {"x": -150, "y": -5, "fit": 8},
        {"x": -100, "y": 0, "fit": 8},
        {"x": -30, "y": 30, "fit": 8},
        {"x": 0, "y": 110, "fit": 8},
        {"x": 50, "y": 150, "fit": 8},
        {"x": 150, "y": 170, "fit": 8},
        {"x": 205, "y": 80, "fit": 8},
        {"x": 190, "y": -20, "fit": 8},
    ],
    "scenery": [
        {"shape": "balloon", "x": -10, "y": 70, "above": 22},
        {"shape": "balloon", "x": -190, "y": 60, "above": 18},
        {"shape": "tower", "x": -150, "y": -205, "above": 0},
        {"shape": "pylon", "x": 200, "y": 20, "above": 0},
    ],
}

COURSES = [MEADOW, ISLANDS, DESERT, FJORDS, CANYON, ALPS]

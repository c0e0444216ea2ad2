"""The course list's card templates (templates/ui/CourseSelectionEntry.json and
UserCourseSelectionEntry.json): the two cards share their layout."""

BOLD = "fonts/DejaVuSans-Bold.ttf"
INK = "#3b2a1a"
W, H = 300, 420
VALUE_MARGIN = 14  # between a row's value and the card's right edge


def rect(x, y, w, h, anchor=(0.5, 0.5), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
         "anchoredPosition": [x, y], "sizeDelta": [w, h]}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def fill():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def text(name, x, y, w, h, size, value="", loca=None, color=INK, bold=False, align="MiddleCenter", oid=None,
         children=None):
    comps = [rect(x, y, w, h),
             {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
              "raycastTarget": False}]
    if bold:
        comps[1]["font"] = BOLD
    if loca:
        comps.append({"type": "LocaText", "id": loca})
    return node(name, comps, oid, children)


def image(name, x, y, w, h, color, oid=None, children=None, extra=None):
    comps = [rect(x, y, w, h), {"type": "Image", "color": color, "raycastTarget": False}]
    if extra:
        comps[1].update(extra)
    return node(name, comps, oid, children)


def node(name, comps, oid=None, children=None):
    o = {"name": name, "components": comps}
    if oid:
        o["id"] = oid
    if children:
        o["children"] = children
    return o


def seconds_row(name, y, caption, oid, flag=False):
    """A row with a time: its caption, the number and its unit "s" right after it, as the riding
    screen writes it; the target time also carries the riding screen's finish flag just before its
    caption, so a child who cannot read yet knows it. The number's and the caption's boxes fit
    their words, so the unit and the flag follow them. The number's box stops short of the card's
    edge: where a word stands instead of a time ("Damaged", "No target time"), it shrinks to the
    room there rather than touch the edge."""
    label = text("Label", -5, 0, 140, 34, 20, loca=caption, align="MiddleRight")
    label["components"][0].update({"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [1, 0.5]})
    label["components"].append({"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"})
    if flag:
        icon = image("Flag", -4, 0, 24, 24, "#ffffff", extra={"sprite": "target_time"})
        icon["components"][0].update({"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [1, 0.5]})
        label["children"] = [icon]
    unit = text("Unit", 4, 0, 30, 34, 20, loca="UNIT_SECONDS", align="MiddleLeft", oid=oid + "_unit")
    unit["components"][0].update({"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [0, 0.5]})
    row = text(name, 5, y, 130, 34, 26, "", bold=True, align="MiddleLeft", oid=oid, children=[label, unit])
    row["components"][0]["pivot"] = [0, 0.5]
    row["components"].append({"type": "ContentSizeFitter", "horizontalFit": "PreferredSize",
                              "maxWidth": W / 2 - 5 - VALUE_MARGIN})
    return row


def card(user):
    # A player's course name stands between the pencil and the cross over the header's corners,
    # so a long name that wraps is never hidden under them.
    header = image("Header", 0, 165, W, 90, "#f6c453", children=[
        text("Name", 0, 0, W - 140 if user else W - 30, 80, 30 if user else 64, "1", bold=True, oid="name")])
    stars = [text("Star%d" % i, x, 40, 80, 70, 60, "\u2605", color="#ffffff40", oid="star%d" % i)
             for i, x in enumerate((-80, 0, 80))]
    rows = [
        seconds_row("Target", -20, "RESULT_TARGET_TIME", "target", flag=True),
        seconds_row("Best", -56, "COURSE_BEST_TIME", "best"),
        text("Faults", 70, -92, 130, 34, 26, "", bold=True, align="MiddleLeft", oid="faults", children=[
            text("Label", -140, 0, 140, 34, 20, loca="RESULT_FAULTS", align="MiddleRight")]),
    ]
    ride = image("Ride", 0, -170, 250, 64, "#7cc96b", oid="ride", children=[
        text("Label", 0, 0, 250, 64, 34, loca="COURSE_RIDE", color="#ffffff", bold=True)])
    lock = {"name": "Locked", "id": "locked", "active": False,
            "components": [fill(), {"type": "Image", "color": [0.15, 0.12, 0.1, 0.55], "raycastTarget": False}],
            "children": [image("Padlock", -100, -170, 52, 52, "#ffffff", extra={"sprite": "padlock"}),
                         text("Label", 28, -170, 196, 64, 34, loca="COURSE_LOCKED", color="#ffffff", bold=True)]}
    children = [header]
    entry = {"type": "CourseSelectionEntry", "launchButton": "card", "stars": ["star0", "star1", "star2"],
             "starOnColor": "#ffc21a", "starOffColor": "#d9cfc0", "completionTimeTargetText": "target",
             "completionTimeTargetUnit": "target_unit",
             "recordTimeText": "best", "recordErrorPointsText": "faults", "courseLockedImage": "locked",
             "disabledOnLockObjects": ["ride"]}
    if user:
        entry["filenameText"] = "name"
        children.append({"name": "Delete", "id": "delete", "active": False,
                         "components": [rect(120, 190, 64, 64), {"type": "Image", "color": "#f08c7a"},
                                        {"type": "Button"}],
                         "children": [text("Label", 0, 0, 64, 64, 34, "\u2716", color="#ffffff", bold=True)]})
        children.append({"name": "Edit", "id": "edit", "active": False,
                         "components": [rect(-120, 190, 64, 64), {"type": "Image", "color": "#9ad17b"},
                                        {"type": "Button"}],
                         "children": [text("Label", 0, 0, 64, 64, 34, "\u270e", color="#ffffff", bold=True)]})
        entry["deleteButton"] = "delete"
        entry["editButton"] = "edit"
        # Where the ride button stands: why the course cannot be ridden yet (no target time before
        # a test ride), with the stopwatch a non-reader knows from the riding screen.
        entry["noTargetTimeObject"] = "not_ready"
        entry["noTargetTimeText"] = "not_ready_text"
        children.append(image("NotReady", 0, -170, 250, 64, "#d9cfc0", oid="not_ready", children=[
            image("Clock", -95, 0, 48, 48, "#ffffff", extra={"sprite": "booster_time"}),
            text("Label", 28, 0, 180, 60, 22, loca="COURSE_NEEDS_TEST_RIDE", bold=True, oid="not_ready_text")]))
        children[-1]["active"] = False
        # Points at the pencil of a course that still needs its test ride.
        entry["noTargetTimeTutorial"] = "test_ride_tutorial"
        children.append({"name": "TestRideTutorial", "id": "test_ride_tutorial",
                         "components": [rect(-120, 170, 0, 0),
                                        {"type": "TutorialStep", "tutorialTextLocaID": "TUTORIAL_USERCOURSES_TESTRIDE",
                                         "pointer": 1, "windowOffset": [120, -110], "pivot": [0.5, 1],
                                         "completeOnClickButton": "edit"}]})
    else:
        entry["indexText"] = "name"
        entry["courseBadgeImage"] = "badge"
        entry["courseBadgeText"] = "badge_text"
        entry["difficultyScrollBar"] = "bar_fill"
        entry["badgeInfos"] = [
            {"id": "tutorial", "color": "#6fb7e8", "textId": "COURSE_DIFFICULTY_TUTORIAL"},
            {"id": "easy", "color": "#7cc96b", "textId": "COURSE_DIFFICULTY_EASY"},
            {"id": "medium", "color": "#f0a040", "textId": "COURSE_DIFFICULTY_MEDIUM"},
            {"id": "hard", "color": "#e06060", "textId": "COURSE_DIFFICULTY_HARD"},
        ]
        children.append(image("Badge", 0, 98, 200, 40, "#7cc96b", oid="badge", children=[
            text("Label", 0, 0, 200, 40, 24, loca="COURSE_DIFFICULTY_EASY", color="#ffffff", bold=True,
                 oid="badge_text")]))
        # Points a first-time player at the ride button of the first course: the fingertip at
        # the button's lower edge, under its word. The bubble stands beside the card, its foot
        # just above the row where the next cards say "Locked", so it hides only the dimmed stars
        # and times of courses that cannot be ridden yet.
        entry["firstCourseTutorial"] = "first_course_tutorial"
        children.append({"name": "FirstCourseTutorial", "id": "first_course_tutorial",
                         "components": [rect(0, -196, 0, 0),
                                        {"type": "TutorialStep", "tutorialTextLocaID": "TUTORIAL_FIRSTCOURSE",
                                         "pointer": 1, "windowOffset": [170, 70], "pivot": [0, 0]}]})
        children.append(image("Bar", 0, -126, 220, 16, "#e5dccb", children=[
            {"name": "Fill", "id": "bar_fill",
             "components": [fill(), {"type": "Image", "color": "#f0a040", "raycastTarget": False,
                                     "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 1}]}]))
    children += stars + rows + [ride, lock]
    return {"name": "CourseCard", "id": "card",
            "components": [rect(0, 0, W, H), {"type": "Image", "color": "#fff8e7"},
                           {"type": "Button", "targetGraphic": "card"}, entry],
            "children": children}


def write(out):
    for name, user in (("CourseSelectionEntry", False), ("UserCourseSelectionEntry", True)):
        out.json("templates/ui/%s.json" % name, card(user), indent=1)

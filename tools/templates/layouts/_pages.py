# The page of the report sheets: Letter, half-inch margins, "Page <n>"
# centred in the footer.


def report_page(orientation="portrait", **more):
    page = {"orientation": orientation, "margins": (0.5, 0.5, 0.5, 0.6), "footer": "Page &P"}
    page.update(more)
    return page
